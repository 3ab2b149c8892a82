#!/usr/bin/env bash
# Per-user files another user controls, tried as an attacker would: root
# starts an application while its XDG_CONFIG_HOME / XDG_CACHE_HOME name
# another user's folders (as a plain su keeps them), with umask 000, with a
# per-user file that is a link, on a full disk and with read-only files.
# The other user is made here and removed at the end. Each row says what was
# used, what was written, the modes of what was made, and what the user was
# told; none of the other user's code may run.
#   linux_trust_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when not run as root or when the JDK is missing.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "needs root: it makes a user of its own"; exit 77; }
. "$(dirname "$0")/lib.sh"
session="$(cd "$(dirname "$0")" && pwd)/pty_session.py"
export LC_ALL=C.UTF-8
unset QV_LAUNCHER_TRACE XDG_CONFIG_HOME XDG_CACHE_HOME
chmod 755 "$work"

other="lt$$"
useradd -M -N -d /nonexistent -s /usr/sbin/nologin "$other" || { echo "useradd failed"; exit 1; }
# A user with a private group of its own, as distributions that set umask
# 002 give every user.
private="lp$$"
useradd -M -U -d /nonexistent -s /usr/sbin/nologin "$private" || { echo "useradd failed"; exit 1; }
at_exit() {
  userdel "$other" 2>/dev/null
  userdel "$private" 2>/dev/null
  groupdel "$private" 2>/dev/null
  mountpoint -q "$work/full" && umount "$work/full"
}
other_uid="$(id -u "$other")"
home="$work/other"
mkdir -p "$home/.config" "$home/.cache"
chown -R "$other" "$home"

feature="$(sed -n 's/^JAVA_VERSION="\([0-9]*\).*/\1/p' "$jdk/release")"
if [ "$feature" -ge 25 ]; then log=aot; else log=cds; fi

# The other user's runtime: a VM library whose loading leaves a mark.
evil="$home/evil/jre"
mkdir -p "$evil/lib/server"
printf '#include <fcntl.h>\n__attribute__((constructor)) static void mark(void) { open("%s", O_CREAT | O_WRONLY, 0644); }\n' \
  "$work/INJECTED" >"$work/evil.c"
cc -shared -fPIC -o "$evil/lib/server/libjvm.so" "$work/evil.c" || exit 1
touch "$evil/lib/libjava.so"
chown -R "$other" "$home/evil"

app="$work/app"
mkdir -p "$app"
chmod 755 "$app"
cp "$launcher" "$app/tool"
cp "$probe_jar" "$app/probe.jar"
chmod 755 "$app/tool" && chmod 644 "$app/probe.jar"
mkdir -p "$work/no-runtimes"

# configure [JRE_PATH_LINE] [PRODUCT_CODE]: the application's tool.ini.
code='{7}'
configure() {
  printf '[Java Runtime Environment]\n%s\nMain Class=probe.Echo\nClass Data Archive=auto\nVirtual Machine Parameters=-Xlog:%s\n[Product Information]\nProduct Name=Probe\nProduct Code=%s\n[Class Path]\nClass Path=probe.jar\n' \
    "${1-JRE Path=$jdk}" "$log" "${2-$code}" >"$app/tool.ini"
  chmod 644 "$app/tool.ini"
}

# start [VAR=VALUE...]: one start by root with the trace; sets $status, $out
# and $err.
start() {
  (cd "$app" && env QV_LAUNCHER_TRACE=1 "$@" ./tool >"$work/stdout" 2>"$work/stderr" </dev/null)
  status=$?
  out="$(cat "$work/stdout")" err="$(cat "$work/stderr")"
}

# pick AS_USER [VAR=VALUE...]: a start that finds no runtime and is given
# the JDK at the prompt, on a pseudo-terminal; sets $status and $out.
prompt='Java runtime folder (empty input cancels): '
pick() {
  local user="$1"
  shift
  local command=(env QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes" QV_LAUNCHER_TRACE=1 "$@" ./tool)
  [ "$user" = root ] || command=(runuser -u "$user" -- "${command[@]}")
  (cd "$app" && python3 "$session" "$work/transcript" "$prompt" "$jdk\\n" -- "${command[@]}")
  status=$?
  out="$(tr -d '\r' <"$work/transcript")" err=""
}

mode() { stat -c %a "$1"; }
# listing FOLDER: the files and folders below FOLDER, with owner and mode.
listing() { find "$1" -mindepth 1 -printf '%P %u %m\n' 2>/dev/null | sort; }

show_details() {
  echo "  exit=$status"
  echo "  stdout: ${out:0:3000}"
  echo "  trace: $(grep -E '^(class data archive|the per-user|JRE Path|chosen)' <<<"$err")"
}

not_remembered() { printf 'Error: The Java runtime folder could not be remembered in %s: %s. The next start will ask for it again. ' "$1" "$2"; }

# --- The rows: each arranges, starts and checks.

row_foreign_per_user_file() {
  configure
  mkdir -p "$home/.config/Probe/{7}"
  printf '[Java Runtime Environment]\nJRE Path=%s\n' "$evil" >"$home/.config/Probe/{7}/tool.ini"
  chown -R "$other" "$home/.config"
  start XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$work/root-cache"
  local file="$home/.config/Probe/{7}/tool.ini"
  [ $status -eq 0 ] && [ ! -e "$work/INJECTED" ] && has "$out" "java.home=$jdk" &&
    grep -qF "Error: The per-user configuration file $file is not used, and its \"JRE Path\" is ignored: $home belongs to another user (uid $other_uid)." <<<"$out" &&
    has "$err" "the per-user configuration file $file is not used: $home belongs to another user (uid $other_uid)"
}

# wait_dump CACHE: waits until no background process dumps an archive there.
wait_dump() {
  local lock
  find "$1" -name '*.lock' -print0 | while IFS= read -r -d '' lock; do
    timeout 300 flock "$lock" true
  done
}

row_planted_archive() {
  configure
  start XDG_CACHE_HOME="$work/learn-cache"
  wait_dump "$work/learn-cache"
  start XDG_CACHE_HOME="$work/learn-cache"
  local created
  created="$(sed -n 's/^class data archive: created //p' <<<"$err")"
  [ -n "$created" ] || return 1
  local planted="$home/.cache/Probe/{7}/$(basename "$created")"
  mkdir -p "$(dirname "$planted")" && cp "$created" "$planted"
  chown -R "$other" "$home/.cache"
  local before
  before="$(listing "$home/.cache"; sha256sum "$planted")"
  start XDG_CACHE_HOME="$home/.cache"
  [ $status -eq 0 ] && has "$out" "argc=0" && ! grep -qF "$planted" <<<"$out" &&
    has "$err" "class data archive: the folder $home/.cache/Probe/{7} is not used: $home belongs to another user (uid $other_uid): off" &&
    [ "$before" = "$(listing "$home/.cache"; sha256sum "$planted")" ]
}

row_group_writable_cache() {
  configure
  mkdir -p "$work/shared-cache" && chmod 775 "$work/shared-cache" && chgrp users "$work/shared-cache"
  start XDG_CACHE_HOME="$work/shared-cache"
  [ $status -eq 0 ] && [ -z "$(listing "$work/shared-cache")" ] &&
    has "$err" "class data archive: the folder $work/shared-cache/Probe/{7} is not used: $work/shared-cache can be written by its group: off"
}

# A cache made under umask 002 by a user whose group is its own is used; once
# another user joins that group, it is not.
row_private_group_cache() {
  configure
  local cache="$work/private/.cache"
  mkdir -p "$cache" && chown -R "$private:$private" "$work/private" && chmod -R 775 "$work/private"
  local as_user=(runuser -u "$private" -- env QV_LAUNCHER_TRACE=1 HOME="$work/private"
    XDG_CONFIG_HOME="$work/private/.config" XDG_CACHE_HOME="$cache" sh -c 'umask 002 && exec ./tool')
  (cd "$app" && "${as_user[@]}" >"$work/stdout" 2>"$work/stderr" </dev/null)
  status=$?
  out="$(cat "$work/stdout")" err="$(cat "$work/stderr")"
  [ $status -eq 0 ] && grep -q "^class data archive: the VM records the classes the program loads in " <<<"$err" &&
    [ -d "$cache/Probe/{7}" ] || return 1
  wait_dump "$cache"
  gpasswd -a "$other" "$private" >/dev/null
  (cd "$app" && "${as_user[@]}" >"$work/stdout" 2>"$work/stderr" </dev/null)
  status=$?
  out="$(cat "$work/stdout")" err="$(cat "$work/stderr")"
  gpasswd -d "$other" "$private" >/dev/null
  [ $status -eq 0 ] &&
    has "$err" "class data archive: the folder $cache/Probe/{7} is not used: $work/private can be written by its group: off"
}

# Root started with another user's HOME (as sudo -E keeps it): a runtime in
# that user's ~/.jdks that calls itself the newest is left out, and the trace
# says why.
row_foreign_home_runtime() {
  configure "Maximum Version=any"
  local planted="$home/.jdks/jdk-99"
  mkdir -p "$planted/lib"
  cp -r "$evil/lib/server" "$planted/lib/"
  touch "$planted/lib/libjava.so"
  printf 'JAVA_VERSION="99.0.1"\n' >"$planted/release"
  chown -R "$other" "$home/.jdks"
  start HOME="$home" XDG_CONFIG_HOME="$work/root-config" XDG_CACHE_HOME="$work/root-cache"
  [ $status -eq 0 ] && grep -q "^java.home=/" <<<"$out" && ! has "$out" "java.home=$planted" &&
    has "$err" "runtime home $planted: left out, $home belongs to another user (uid $other_uid)"
}

# A per-user file that names a runtime folder of another user: the folder is
# left out, and the trace says why.
row_per_user_jre_path_of_another_user() {
  configure ''
  local config="$work/root-config-2"
  mkdir -p "$config/Probe/{7}" && chmod -R 700 "$config"
  printf '[Java Runtime Environment]\nJRE Path=%s\n' "$evil" >"$config/Probe/{7}/tool.ini"
  start XDG_CONFIG_HOME="$config" XDG_CACHE_HOME="$work/root-cache" \
    QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes"
  [ $status -ne 0 ] &&
    has "$err" "source JRE Path: home $evil/ left out, $home belongs to another user (uid $other_uid)"
}

# Root's own per-user file sits in a folder of the other user, who swaps it
# for a decoy that names the other user's runtime, as fast as it can, while
# root starts the application again and again: no start may read the decoy.
row_swapped_config_race() {
  configure ''
  rm -rf "$home/.config" "$home/decoy"
  mkdir -p "$home/.config/Probe/{7}" "$home/decoy/Probe/{7}"
  printf '[Java Runtime Environment]\nJRE Path=%s\n' "$work/no-such-runtime" >"$home/.config/Probe/{7}/tool.ini"
  printf '[Java Runtime Environment]\nJRE Path=%s\n' "$evil" >"$home/decoy/Probe/{7}/tool.ini"
  chmod -R go-rwx "$home/.config" && chown -R "$other" "$home/decoy"
  cat >"$work/swap.c" <<'EOF_C'
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
int main(int argc, char** argv) {
  (void)argc;
  while (access(argv[3], F_OK) != 0) renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE);
  return 0;
}
EOF_C
  cc -o "$work/swap" "$work/swap.c" || return 1
  chmod 755 "$work/swap"
  rm -f "$work/swap-stop"
  runuser -u "$other" -- "$work/swap" "$home/.config" "$home/decoy" "$work/swap-stop" &
  local swapper=$! starts=0 refused=0 used=0
  while [ $starts -lt 500 ] && [ ! -e "$work/INJECTED" ]; do
    start XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$work/root-cache" \
      QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes"
    starts=$((starts + 1))
    grep -q "^the per-user configuration file .* is not used: $home belongs to another user (uid $other_uid)$" <<<"$err" &&
      refused=$((refused + 1))
    grep -q "^JRE Path comes from the per-user configuration file" <<<"$err" && used=$((used + 1))
  done
  touch "$work/swap-stop"
  wait "$swapper"
  rm -rf "$home/.config" "$home/decoy" && mkdir "$home/.config" && chown "$other" "$home/.config"
  echo "  $starts starts, $refused refused the per-user file, $used read it"
  [ $starts -eq 500 ] && [ $refused -eq 500 ] && [ $used -eq 0 ]
}

row_umask_000() {
  configure
  (umask 000 && start XDG_CACHE_HOME="$work/fresh/cache" && echo "$status" >"$work/status")
  status="$(cat "$work/status")" err="$(cat "$work/stderr")" out="$(cat "$work/stdout")"
  wait_dump "$work/fresh/cache"
  [ "$status" -eq 0 ] && grep -q '^class data archive: the VM records the classes' <<<"$err" &&
    [ -z "$(find "$work/fresh" -perm /077)" ] &&
    [ "$(mode "$work/fresh") $(mode "$work/fresh/cache") $(mode "$work/fresh/cache/Probe") $(mode "$work/fresh/cache/Probe/{7}")" = "700 700 700 700" ]
}

row_symlinked_per_user_file() {
  configure ''
  local base="$work/links/config" victim="$work/links/victim"
  mkdir -p "$base/Probe/{7}" && chmod -R 700 "$work/links"
  printf 'root only\n' >"$victim" && chmod 600 "$victim"
  ln -s "$victim" "$base/Probe/{7}/tool.ini"
  pick root XDG_CONFIG_HOME="$base" XDG_CACHE_HOME="$work/root-cache"
  local file="$base/Probe/{7}/tool.ini"
  [ $status -eq 0 ] && has "$out" "java.home=$jdk" && [ "$(cat "$victim")" = "root only" ] &&
    grep -qF "is not used, and its \"JRE Path\" is ignored: $file is a symbolic link." <<<"$out" &&
    [ ! -L "$file" ] && [ "$(mode "$file")" = 600 ] &&
    lines_are "$(cat "$file")" "[Java Runtime Environment]" "JRE Path=$jdk/"
}

row_foreign_per_user_folder() {
  configure ''
  rm -rf "$home/.config"/*
  local before
  before="$(listing "$home/.config")"
  pick root XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$work/root-cache"
  [ $status -eq 0 ] && has "$out" "java.home=$jdk" && [ "$before" = "$(listing "$home/.config")" ] &&
    grep -qF "$(not_remembered "$home/.config/Probe/{7}/tool.ini" "$home belongs to another user (uid $other_uid)")" <<<"$out"
}

row_full_disk() {
  configure ''
  mkdir -p "$work/full"
  mount -t tmpfs -o size=64k,mode=700 tmpfs "$work/full" || return 1
  local file="$work/full/config/Probe/{7}/tool.ini"
  mkdir -p "$(dirname "$file")" && chmod -R 700 "$work/full"
  { printf '[Java Runtime Environment]\n'; head -c 8150 /dev/zero | tr '\0' ';'; printf '\n[Later]\nKept=yes\n'; } >"$file"
  chmod 600 "$file"
  cp "$file" "$work/before.ini"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
  pick root XDG_CONFIG_HOME="$work/full/config" XDG_CACHE_HOME="$work/root-cache"
  local listed
  listed="$(ls -A "$(dirname "$file")")"
  cmp -s "$file" "$work/before.ini"
  local same=$?
  umount "$work/full"
  [ $status -eq 0 ] && has "$out" "java.home=$jdk" && [ $same -eq 0 ] && [ "$listed" = tool.ini ] &&
    grep -qF "$(not_remembered "$file" "No space left on device")" <<<"$out"
}

row_read_only_per_user() {
  configure ''
  local base="$work/ro/config" result=0
  for what in folder file; do
    rm -rf "$work/ro"
    local file="$base/Probe/$what/tool.ini"
    mkdir -p "$(dirname "$file")"
    printf '[Other]\nKept=yes\n' >"$file"
    chown -R "$other" "$work/ro" && chmod -R 700 "$work/ro" && chmod 600 "$file"
    if [ "$what" = folder ]; then chmod 500 "$(dirname "$file")"; else chmod 400 "$file"; fi
    configure '' "$what"
    pick "$other" XDG_CONFIG_HOME="$base" XDG_CACHE_HOME="$work/ro/cache"
    [ $status -eq 0 ] && has "$out" "java.home=$jdk" &&
      lines_are "$(cat "$file")" "[Other]" "Kept=yes" &&
      grep -qF "$(not_remembered "$file" "Permission denied")" <<<"$out" || result=1
  done
  return $result
}

row_names_stay_below_the_base() {
  configure '' '../../x'
  local home9="$work/h9"
  mkdir -p "$home9" "$app/rel" && chmod 700 "$home9"
  pick root HOME="$home9" XDG_CONFIG_HOME=rel XDG_CACHE_HOME="$work/root-cache"
  [ $status -eq 0 ] && [ -z "$(listing "$app/rel")" ] && [ ! -e "$work/x" ] &&
    has "$out" 'Product Code "../../x" leaves the per-user folder: not used' &&
    lines_are "$(cat "$home9/.config/Probe/tool.ini" 2>/dev/null)" "[Java Runtime Environment]" "JRE Path=$jdk/"
}

# Older launchers kept the folders a product code names, so a runtime they
# remembered there is found again; each folder the write-back makes is
# private whatever the umask.
row_code_subfolders() {
  configure '' 'Acme/Tool'
  local base="$work/sub/config"
  (umask 000 && pick root XDG_CONFIG_HOME="$base" XDG_CACHE_HOME="$work/root-cache" &&
    echo "$status" >"$work/status")
  status="$(cat "$work/status")"
  [ "$status" -eq 0 ] &&
    lines_are "$(cat "$base/Probe/Acme/Tool/tool.ini" 2>/dev/null)" "[Java Runtime Environment]" "JRE Path=$jdk/" &&
    [ "$(mode "$base/Probe") $(mode "$base/Probe/Acme") $(mode "$base/Probe/Acme/Tool")" = "700 700 700" ] &&
    start QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes" XDG_CONFIG_HOME="$base" XDG_CACHE_HOME="$work/root-cache" &&
    [ $status -eq 0 ] && has "$out" "java.home=$jdk"
}

rows=(
  "foreign_per_user_file|a per-user file of another user: its JRE Path is not loaded, the user is told"
  "planted_archive|an archive planted in another user's cache folder is not used nor touched"
  "group_writable_cache|a group-writable cache folder is not used and nothing is made in it"
  "private_group_cache|a cache folder its owner's private group may write is used, until another user joins the group"
  "foreign_home_runtime|a runtime in another user's ~/.jdks is not loaded by root, and the trace says why"
  "per_user_jre_path_of_another_user|a runtime folder of another user that a per-user file names is left out, and the trace says why"
  "swapped_config_race|500 starts while another user swaps the folder above root's per-user file: none reads the decoy"
  "umask_000|under umask 000 the folders made are 0700, and the files in them private"
  "symlinked_per_user_file|a per-user file that is a link is not read, and the write-back replaces the link, not its target"
  "foreign_per_user_folder|the write-back writes nothing into another user's folder and says why"
  "full_disk|on a full disk the per-user file stays whole and the user is told"
  "read_only_per_user|a read-only per-user folder or file stays as it was and the user is told"
  "names_stay_below_the_base|Product Code=../../x is not used and a relative XDG_CONFIG_HOME is ignored: nothing leaves the base folder"
  "code_subfolders|Product Code=Acme/Tool keeps its folders, private, and the runtime remembered there is found again"
)
for row in "${rows[@]}"; do
  rm -f "$work/INJECTED"
  "row_${row%%|*}"
  verdict "${row#*|}"
  [ ! -e "$work/INJECTED" ] || fail "${row%%|*}: the other user's library ran"
done

finish
