#!/usr/bin/env bash
# The class-data archive on one installed JDK, through the built Linux
# launcher. The program is a jar that names its classes' jar in its
# manifest's Class-Path, and what it prints (its environment, properties,
# VM options, a line on standard error) is compared with a start without
# the archive:
#   - silence: the recording start, the start that takes the dumped archive
#     into place and uses it, and the starts that meet a damaged archive,
#     a crashed last use or a full disk print byte for byte what the start
#     without the archive prints (the VM's options apart, which the VM lists
#     whatever the launcher does: only the archive's own may be added);
#   - never twice: an archive changed after the dump is not mapped, one
#     damaged with its size and time kept crashes at most one start, and one
#     whose last use was killed is removed for good;
#   - a full cache disk leaves a note, no temporary file, the exit code;
#   - System.exit keeps its exit code and the archive.
#   class_data_archive_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }

. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
unset QV_LAUNCHER_TRACE JAVA_TOOL_OPTIONS JDK_JAVA_OPTIONS _JAVA_OPTIONS

app="$work/app"
mkdir -p "$app/lib" "$work/manifest"
cp "$launcher" "$app/tool"
cp "$probe_jar" "$app/lib/probe.jar"
printf 'Class-Path: lib/probe.jar\n' >"$work/manifest/MANIFEST.MF"
"$jdk/bin/jar" cfm "$app/app.jar" "$work/manifest/MANIFEST.MF" -C "$work/manifest" . || exit 1

# configure MAIN_CLASS [KEY_LINE]: the application's tool.ini, on the runtime
# $home.
home="$jdk"
configure() {
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=%s\n%s\n[Class Path]\nClass Path=app.jar\n' \
    "$home" "$1" "${2-Class Data Archive=auto}" >"$app/tool.ini"
}

# start ARGS...: one start with the cache in $cache and the decision trace.
# Sets $out, $err (standard error without the trace), $status and $trace.
start() {
  (cd "$app" && XDG_CACHE_HOME="$cache" QV_LAUNCHER_TRACE=1 ./tool "$@" >"$work/stdout" 2>"$work/stderr")
  status=$?
  out="$(cat "$work/stdout")"
  err="$(grep -vE '^(class data archive: |\[|configuration file: |source |chosen VM library: |runtime homes? |class path after expansion|fixed arguments |options handed to the VM: |VM option [0-9]+: )' \
    "$work/stderr")"
  trace="$(grep '^class data archive: ' "$work/stderr")"
}

# What the program sees and prints, without the VM options that only the
# archive adds and the cache folder, which the test changes from case to
# case.
seen() {
  grep -vE '^(option (-XX:SharedArchiveFile=|-Xshare:auto$|-Xlog:(cds|aot)|-XX:DumpLoadedClassList=)|env XDG_CACHE_HOME=)' <<<"$out"
}

show_details() {
  echo "  exit=$status"
  echo "  trace: $trace"
  echo "  stderr: $err"
  echo "  differs: $(diff <(seen) <(echo "$plain_out") | head -20)"
  echo "  cache: $(find "$cache" -type f 2>/dev/null | sed "s|$cache/||" | tr '\n' ' ')"
}

# Waits until no background process writes an archive into $cache.
wait_dump() {
  local lock
  wait_until 'lock="$(find "$cache" -name "*.lock" 2>/dev/null | head -1)"
    [ -n "$lock" ] && flock -n "$lock" true'
}

# quiet: the start printed what the start without the archive printed.
quiet() { [ "$(seen)" = "$plain_out" ] && [ "$err" = "$plain_err" ]; }

archive() { find "$cache" -name '*.jsa'; }

# --- Without the key: what the program prints

cache="$work/unused"
configure probe.Sees ''
start
plain_out="$(seen)" plain_err="$err"
[ $status -eq 0 ] && [ -z "$trace" ] && grep -q '^property java.class.path=app.jar$' <<<"$out" &&
  [ "$err" = "to System.err" ] && [ ! -e "$cache" ]
verdict "without the key the program runs and the launcher keeps no cache"

# --- Silence and visibility

cache="$work/cache"
configure probe.Sees
start
[ $status -eq 0 ] && quiet && grep -q 'the VM records the classes the program loads' <<<"$trace" &&
  grep -q '^option -XX:DumpLoadedClassList=' <<<"$out"
verdict "the recording start prints what a start without the archive prints"
wait_dump
verdict "the background process that dumps the archive ends"
start
[ $status -eq 0 ] && quiet && grep -q '^class data archive: created ' <<<"$trace" &&
  grep -q "^class data archive: the VM said: .*Opened .*archive.* $(archive)\\.\$" <<<"$trace"
verdict "the next start takes the archive into place, the VM maps it, and the program's output stays the same"
! grep -qE '^(option exit$|env JAVA_TOOL_OPTIONS|property .*\.jsa)' <<<"$out" &&
  [ "$(grep -c '^option ' <<<"$out")" -eq 4 ]
verdict "the program sees no exit hook, no variable and no property of the archive's; its options are the archive's four"

# --- Damage after the dump

used="$(archive)"
chmod u+w "$used"
dd if=/dev/urandom of="$used" bs=1000 seek=200 count=100 conv=notrunc 2>/dev/null
start
[ $status -eq 0 ] && quiet && grep -qF "class data archive: $used is not the file the dump wrote" <<<"$trace" &&
  [ -z "$(archive)" ]
verdict "an archive written into after the dump is not mapped, and is removed"

# --- A use that did not end, an archive damaged in place

# The program waits for a file that does not come until it is killed. The
# same again on a runtime whose release file gives a version with a dash,
# which the archive's name must not be taken apart at: the JDK's own files
# behind links, with a release file of its own.
early_access="$work/jdk-ea"
mkdir -p "$early_access"
for entry in "$jdk"/*; do ln -s "$entry" "$early_access/"; done
rm "$early_access/release"
sed -E 's/^JAVA_VERSION="([0-9]+)[^"]*"/JAVA_VERSION="\1-ea"/' "$jdk/release" >"$early_access/release"
for row in "$jdk|" "$early_access| (a version with a dash)"; do
  IFS='|' read -r home which <<<"$row"
  cache="$work/cache-killed${which:+-ea}"
  configure probe.Waits
  start "$app/tool.ini" && wait_dump && start "$app/tool.ini"
  grep -q '^class data archive: using ' <<<"$trace"
  verdict "a program that waits has its archive$which"
  rm -f "$work/waits"
  (cd "$app" && XDG_CACHE_HOME="$cache" exec ./tool "$work/never" >"$work/waits" 2>&1) &
  waiter=$!
  wait_until 'grep -q waiting "$work/waits"'
  kill -9 $waiter
  wait $waiter 2>/dev/null
  start "$app/tool.ini"
  [ $status -eq 0 ] && [ "$out" = waiting ] && [ -z "$err" ] && [ -z "$(archive)" ] &&
    grep -q 'the last start that used the archive did not end normally' <<<"$trace" &&
    [ -n "$(find "$cache" -name '*.failed')" ] && [ -z "$(find "$cache" -name '*.running')" ]
  verdict "after a start that used the archive was killed, the archive is removed and not made again$which"
done
home="$jdk"

# Bytes overwritten with the size and the time kept: the VM may crash on
# the first start; the next one goes without the archive.
cache="$work/cache-damaged"
configure probe.Sees
start && wait_dump && start
used="$(archive)"
chmod u+w "$used"
touch -r "$used" "$work/time"
dd if=/dev/urandom of="$used" bs=1000 seek=200 count=100 conv=notrunc 2>/dev/null
touch -r "$work/time" "$used"
(cd "$app" && XDG_CACHE_HOME="$cache" ./tool >/dev/null 2>&1)
first=$?
start
[ $status -eq 0 ] && quiet && { [ $first -eq 0 ] || [ -z "$(archive)" ]; }
verdict "an archive damaged in place crashes at most one start (the first ended with $first)"

# --- System.exit

cache="$work/cache-exit"
configure probe.Exits
start 7 && [ $status -eq 7 ]
start 7
wait_dump
start 7
[ $status -eq 7 ] && grep -q '^class data archive: using ' <<<"$trace"
verdict "a program that calls System.exit keeps its exit code and gets its archive"
start 7
[ $status -eq 7 ] && grep -q '^class data archive: using ' <<<"$trace" &&
  [ -z "$(find "$cache" -name '*.running' -o -name '*.failed')" ]
verdict "a start that ended through System.exit counts as a normal end"

# --- A full cache disk

cache="$work/full"
mkdir -p "$cache"
if mount -t tmpfs -o size=1m,mode=0700 tmpfs "$cache" 2>/dev/null; then
  at_exit() { umount "$work/full"; }
  configure probe.Sees
  start
  [ $status -eq 0 ] && quiet
  verdict "full disk: the recording start prints what a start without the archive prints"
  wait_dump
  start
  [ $status -eq 0 ] && quiet && grep -q 'wrote no whole archive' <<<"$trace" &&
    [ -n "$(find "$cache" -name '*.failed')" ] &&
    [ -z "$(find "$cache" -name '*.dump' -o -name '*.classlist' -o -name '*.jsa')" ]
  verdict "full disk: the failed dump leaves a note and no temporary file"
  start
  [ $status -eq 0 ] && quiet && grep -q 'to try again: off$' <<<"$trace"
  verdict "full disk: later starts do not try again"
else
  echo "skipped: the full-disk cases need a tmpfs mount (root)"
fi

finish
