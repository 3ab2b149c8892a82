#!/usr/bin/env bash
# The class-data archive on one installed JDK, through the built Linux
# launcher: made by the first start and used by the next (the launcher's
# trace and the VM's own log agree), made anew for a changed jar, passed
# over when damaged, written when the program calls System.exit, whole after
# two first starts at once, and absent from configurations that do not ask.
#   class_data_archive_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }

. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
unset QV_LAUNCHER_TRACE

# JDK 25 and later keep an AOT cache and log it as "aot"; JDK 13 to 24 keep
# a dynamic archive and log it as "cds".
feature="$(sed -n 's/^JAVA_VERSION="\([0-9]*\).*/\1/p' "$jdk/release")"
if [ "$feature" -ge 25 ]; then
  log=aot opened="Opened AOT cache" use_option=-XX:AOTCache= extension=aot
else
  log=cds opened="Opened archive" use_option=-XX:SharedArchiveFile= extension=jsa
fi

app="$work/app"
mkdir -p "$app"
cp "$launcher" "$app/tool"
cp "$probe_jar" "$app/probe.jar"

# configure MAIN_CLASS [KEY_LINE] [CLASS_PATH]: the application's tool.ini;
# the VM logs what it does with archives.
configure() {
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=%s\n%s\nVirtual Machine Parameters=-Xlog:%s\n[Class Path]\nClass Path=%s\n' \
    "$jdk" "$1" "${2-Class Data Archive=auto}" "$log" "${3:-probe.jar}" >"$app/tool.ini"
}

# start ARGS...: one start with the decision trace, the cache in $cache.
# Sets $out, $err, $status and $trace (the archive's lines of the trace).
start() {
  (cd "$app" && XDG_CACHE_HOME="$cache" QV_LAUNCHER_TRACE=1 ./tool "$@" >"$work/stdout" 2>"$work/stderr")
  status=$?
  out="$(cat "$work/stdout")"
  err="$(cat "$work/stderr")"
  trace="$(grep '^class data archive: ' <<<"$err")"
}

show_details() {
  echo "  exit=$status"
  echo "  trace: $trace"
  echo "  stdout: $(grep -v '^\[' <<<"$out" | head -c 2000)"
  echo "  cache: $(find "$cache" -type f 2>/dev/null | sed "s|$cache/||" | tr '\n' ' ')"
}

# The archive a start created, from its trace.
created() { sed -n 's/^class data archive: created //p' <<<"$trace"; }
# The archives and the other files in the cache.
archives() { find "$cache" -type f -name "*.$extension" | sort; }
leftovers() { find "$cache" -type f ! -name "*.$extension"; }

# --- First start, second start

cache="$work/cache"
configure probe.Echo
start
archive="$(created)"
[ $status -eq 0 ] && has "$out" "argc=0" &&
  grep -qE "^class data archive: the VM writes an? [a-zA-Z ]+ to $cache/tool/tool-[^ ]*\\.tmp when the program ends$" <<<"$trace" &&
  [ "$(archives)" = "$archive" ] && [ -z "$(leftovers)" ] &&
  [[ "$archive" =~ -([0-9]+)\.$extension$ ]] && [ "${BASH_REMATCH[1]}" -eq "$(stat -c %s "$archive")" ]
verdict "the first start creates the archive, named with its size, and leaves nothing else"

start a
[ $status -eq 0 ] && has "$out" "argc=1" && has "$trace" "class data archive: using $archive" &&
  grep -qF "$opened $archive." <<<"$out" && has "$out" "option=[$use_option$archive]"
verdict "the second start uses it: the VM's own log opens it"

# --- Without the key

configure probe.Echo ''
start
[ $status -eq 0 ] && lines_are "$(grep '^option=' <<<"$out")" "option=[-Xlog:$log]" && [ -z "$trace" ] &&
  ! grep -qF "$archive" <<<"$out" && [ "$(archives)" = "$archive" ]
verdict "without the key the VM gets the configured options alone and the trace says nothing"

configure probe.Echo 'Class Data Archive=auto' 'probe.jar:classes'
mkdir -p "$app/classes"
start
[ $status -eq 0 ] && lines_are "$(grep '^option=' <<<"$out")" "option=[-Xlog:$log]" &&
  has "$trace" 'class data archive: class path entry "classes" is a folder, and archives hold classes of jar files only: off'
verdict "a folder on the class path leaves the archive off, with a trace line"

# --- A changed jar, a damaged archive

configure probe.Echo
touch -d '2001-02-03 04:05:06' "$app/probe.jar"
start
changed="$(created)"
[ $status -eq 0 ] && [ -n "$changed" ] && [ "$changed" != "$archive" ] && [ "$(archives)" = "$changed" ]
verdict "a changed jar makes a new archive, which replaces the old one"
start
[ $status -eq 0 ] && has "$trace" "class data archive: using $changed" && grep -qF "$opened $changed." <<<"$out"
verdict "the next start uses the new archive"

truncate -s "$(($(stat -c %s "$changed") / 2))" "$changed"
start b
[ $status -eq 0 ] && has "$out" "argc=1" && has "$out" "arg=[b]" &&
  grep -qF "class data archive: $changed is damaged" <<<"$trace" && [ -n "$(created)" ] &&
  ! grep -qF "$opened $changed." <<<"$out"
verdict "a truncated archive does not stop the program: the VM goes without it and a new one is made"
repaired="$(created)"
start
[ $status -eq 0 ] && has "$trace" "class data archive: using $repaired" && grep -qF "$opened $repaired." <<<"$out" &&
  [ "$(archives)" = "$repaired" ]
verdict "the start after uses the new archive"

# --- System.exit

cache="$work/cache-exit"
configure probe.Exits
start 7
written="$(created)"
[ $status -eq 7 ] && [ -n "$written" ] && [ "$(archives)" = "$written" ] && [ -z "$(leftovers)" ]
verdict "a program that calls System.exit keeps its exit code and gets its archive"
start 7
[ $status -eq 7 ] && has "$trace" "class data archive: using $written"
verdict "the next start of that program uses it"

# --- Two first starts at once

cache="$work/cache-together"
configure probe.Echo
for run in 1 2; do
  (cd "$app" && XDG_CACHE_HOME="$cache" ./tool >"$work/together$run" 2>&1; echo $? >"$work/status$run") &
done
wait
start
[ "$(cat "$work/status1")" = 0 ] && [ "$(cat "$work/status2")" = 0 ] && [ -z "$(leftovers)" ] &&
  [ -n "$(archives)" ] && grep -qE "^class data archive: using " <<<"$trace" &&
  grep -qF "$opened $(sed -n 's/^class data archive: using //p' <<<"$trace")." <<<"$out"
verdict "two first starts at once leave a whole archive that the next start uses"

finish
