#!/usr/bin/env bash
# The class-data archive of the Windows launcher under wine64, with the VM
# double as the runtime: the option strings the VM gets on a first start
# and on the next, the archive the double writes taken into place (also when
# the program calls System.exit, and over the read-only files the VM makes),
# and the configured options alone without the key.
#   windows_class_data_archive_test.sh LAUNCHER DOUBLE RUNNER...
set -u
launcher="$1" double="$2"
shift 2
runner=("$@")
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

app="$work/app"
home="$work/jre"
mkdir -p "$app" "$home/bin/client"
cp "$launcher" "$app/tool.exe"
cp "$double" "$home/bin/client/jvm.dll"
: >"$home/bin/client/classes.jsa"
: >"$app/app.jar"

# runtime VERSION: the release file of the double's home.
runtime() { printf 'JAVA_VERSION="%s"\r\n' "$1" >"$home/release"; }

# configure [KEY_LINE]: tool.ini with the key unless another line is given.
configure() {
  printf '[Java Runtime Environment]\r\nJRE Path=%s\r\nMain Class=app.Main\r\n%s\r\n[Class Path]\r\nClass Path=app.jar\r\n' \
    "$(win "$home")" "${1-Class Data Archive=auto}" >"$app/tool.ini"
}

# start SCRIPT: one start with the double's script and the cache in $cache;
# sets $status, $log, $options (the option lines) and $trace. Wine sets
# LOCALAPPDATA for its programs from the prefix, so cmd sets it for the
# launcher.
start() {
  printf 'classes=app/Main\n%s\n' "$1" >"$work/script"
  : >"$work/vm.log"
  (cd "$app" && QV_LAUNCHER_TRACE=1 JVM_DOUBLE_LOG="$(win "$work/vm.log")" \
    JVM_DOUBLE_SCRIPT="$(win "$work/script")" \
    "${runner[@]}" cmd /c "set LOCALAPPDATA=$(win "$cache")&& tool.exe" >"$work/out" 2>"$work/err")
  status=$?
  log="$(cat "$work/vm.log")"
  options="$(grep -E '^option(=| with)' <<<"$log")"
  trace="$(tr -d '\r' <"$work/err" | grep '^class data archive: ')"
  if grep -q '^FAULT' <<<"$log"; then
    fail "the VM double saw a fault: $(grep '^FAULT' <<<"$log")"
  fi
}

show_details() {
  echo "  exit=$status"
  echo "  options: $options"
  echo "  trace: $trace"
  echo "  cache: $(find "$cache" -type f 2>/dev/null | sed "s|$cache/||" | tr '\n' ' ')"
}

# The properties that name the program come after the configured options
# and the archive's, before the exit hook.
named=("option=-Dsun.java.command=app.Main" "option=-Dsun.java.launcher=SUN_STANDARD")

# The archive files in the cache, as Unix paths.
archives() { find "$cache" -type f -name "*.$1" | sort; }
# The Windows path the trace names after PREFIX.
traced() { sed -n "s/^class data archive: $1//p" <<<"$trace" | head -1; }

# --- JDK 17: a dynamic archive

runtime 17.0.2
configure
cache="$work/local"
start 'archive_write=whole'
temporary="$(traced 'the VM writes a dynamic archive to ')"
temporary="${temporary% when the program ends}"
archive="$(traced 'created ')"
cache_folder="$(win "$cache")\\tool"
[ $status -eq 0 ] && [[ "$temporary" == "$cache_folder\\tool-"*".tmp" ]] &&
  lines_are "$options" "option=-Djava.class.path=app.jar" "option=-XX:ArchiveClassesAtExit=$temporary" \
    "${named[@]}" "option=exit" "option with extraInfo" &&
  has "$log" "archive whole written to $temporary" &&
  [[ "$archive" == "$cache_folder\\tool-"*"-4096.jsa" ]] && [ "$(archives jsa)" = "$cache/tool/${archive##*\\}" ] &&
  [ -z "$(find "$cache" -name '*.tmp')" ]
verdict "the first start asks for the archive at exit, with the exit hook, and takes it into place"

start ''
[ $status -eq 0 ] && has "$trace" "class data archive: using $archive" &&
  lines_are "$options" "option=-Djava.class.path=app.jar" "option=-XX:SharedArchiveFile=$archive" "option=-Xshare:auto" "${named[@]}"
verdict "the next start names the archive and lets the VM go on without it"

configure ''
start ''
[ $status -eq 0 ] && lines_are "$options" "option=-Djava.class.path=app.jar" "${named[@]}" && [ -z "$trace" ]
verdict "without the key the VM gets the configured options alone, and the properties that name the program"

# The double, like the VM, makes its archives read-only; a damaged one of
# the same name and an older one of another name are both replaced.
configure
truncate -s 100 "$cache/tool/${archive##*\\}"
start 'archive_write=whole'
[ $status -eq 0 ] && grep -qF "class data archive: $archive is damaged" <<<"$trace" &&
  has "$trace" "class data archive: created $archive" && [ "$(stat -c %s "$cache/tool/${archive##*\\}")" -eq 4096 ]
verdict "a damaged read-only archive is replaced by a whole one of the same name"
touch -d '2001-02-03 04:05:06' "$app/app.jar"
start 'archive_write=whole'
renewed="$(traced 'created ')"
[ $status -eq 0 ] && [ -n "$renewed" ] && [ "$renewed" != "$archive" ] &&
  [ "$(archives jsa)" = "$cache/tool/${renewed##*\\}" ]
verdict "a changed jar gives a new archive, and the old read-only one is removed"

# --- System.exit and a VM that writes no archive

cache="$work/local-exit"
start $'archive_write=whole\nmain=exit:7'
in_order "$log" "main calls System.exit(7)" "exit hook called with 7" && [ $status -eq 7 ] &&
  [ -n "$(traced 'created ')" ] && [ -n "$(archives jsa)" ]
verdict "System.exit: the VM calls the exit hook, which takes the archive into place; the exit code stays"

cache="$work/local-headless"
start 'archive_write=headless'
failed="$(find "$cache" -name '*.failed')"
[ $status -eq 0 ] && [ -n "$failed" ] && [ -z "$(archives jsa)" ] && [ -z "$(find "$cache" -name '*.tmp')" ]
verdict "an archive without its header is not taken, and a note says so"
start 'archive_write=whole'
[ $status -eq 0 ] && lines_are "$options" "option=-Djava.class.path=app.jar" "${named[@]}" &&
  grep -q 'to try again: off$' <<<"$trace"
verdict "later starts do not ask the VM again"

# --- JDK 25: an AOT cache

runtime 25.0.1
cache="$work/local-aot"
start 'archive_write=whole'
temporary="$(traced 'the VM writes an AOT cache to ')"
temporary="${temporary% when the program ends}"
cache_file="$(traced 'created ')"
[ $status -eq 0 ] && lines_are "$options" "option=-Djava.class.path=app.jar" \
  "option=-XX:AOTCacheOutput=$temporary" "${named[@]}" "option=exit" "option with extraInfo" &&
  [[ "$cache_file" == *"-25.0.1-"*"-4096.aot" ]]
verdict "JDK 25: the first start asks for an AOT cache"
start ''
[ $status -eq 0 ] && lines_are "$options" "option=-Djava.class.path=app.jar" \
  "option=-XX:AOTCache=$cache_file" "option=-XX:AOTMode=auto" "${named[@]}"
verdict "JDK 25: the next start uses the AOT cache"

finish
