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
#     whatever the launcher does: only the archive's own may be added),
#     except for the one line of the start that turns the archive off;
#   - never twice: an archive changed after the dump is not mapped, one
#     damaged with its size and time kept crashes at most one start, and one
#     whose last use was killed is removed for good;
#   - a full cache disk is tried three times, then leaves a note, no
#     temporary file, the exit code, and tells the user once;
#   - the dump gets none of the program's logging or agents, and parameters
#     that change every start do not fill the cache;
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
  err="$(grep -vE '^(launcher [0-9][^ ]*$|class data archive: |\[|configuration file: |source |chosen VM library: |runtime homes? |class path after expansion|fixed arguments |options handed to the VM: |VM option [0-9]+: )' \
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

# told REASON: the start printed what the start without the archive printed,
# and the one line that says why the archive is off from now on. REASON is
# a pattern: the runtime's own words differ from release to release.
told() {
  local failed
  failed="$(find "$cache" -name '*.failed')"
  # shellcheck disable=SC2053
  [ "$(seen)" = "$plain_out" ] &&
    [[ "$err" == "The class-data archive, which makes this program start faster, is off for 30 days: "$1". To try again sooner, remove $failed.
$plain_err" ]]
}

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
  [ $status -eq 0 ] && [ "$out" = waiting ] && [ -z "$(archive)" ] &&
    [ "$err" = "The class-data archive, which makes this program start faster, is off for 30 days: the last start that used it did not end normally. To try again sooner, remove $(find "$cache" -name '*.failed')." ] &&
    grep -q 'the last start that used the archive did not end normally' <<<"$trace" &&
    [ -n "$(find "$cache" -name '*.failed')" ] && [ -z "$(find "$cache" -name '*.running')" ]
  verdict "after a start that used the archive was killed, the archive is removed and not made again, and the user is told$which"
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
[ $status -eq 0 ] && { { [ $first -eq 0 ] && quiet; } ||
  { [ -z "$(archive)" ] && told 'the last start that used it did not end normally'; }; }
verdict "an archive damaged in place crashes at most one start, and the next one says why it goes without (the first ended with $first)"

# --- What the dump is given, and what the cache keeps

# The program's own logging, an agent and a heap it touches whole: the
# dump gets none of them. Each VM that starts with the log option moves the
# log before to gc.log.0: two program starts leave two logs, and a dump
# that had the option would leave a third.
cache="$work/cache-parameters"
configure probe.Sees "Class Data Archive=auto
Virtual Machine Parameters=-Xms64m -XX:+AlwaysPreTouch -Xlog:gc:file=$work/gc.log -agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=localhost:0"
start && wait_dump && start
[ $status -eq 0 ] && grep -q '^class data archive: created ' <<<"$trace" &&
  [ -z "$(find "$cache" -name '*.failed')" ] &&
  [ "$(find "$work" -maxdepth 1 -name 'gc.log*' | wc -l)" -eq 2 ]
verdict "the dump leaves the program's log and agent alone, and the archive is made"

# A parameter that changes with every start: five starts leave the files of
# the last attempt only.
cache="$work/cache-changing"
configure probe.Sees "Class Data Archive=auto
Virtual Machine Parameters=-Dh1.n=%H1N%"
for n in 1 2 3 4 5; do
  H1N=$n start && wait_dump
done
H1N=6 start
files="$(find "$cache" -type f | wc -l)"
[ $status -eq 0 ] && [ "$files" -le 5 ] && [ "$(find "$cache" -name '*.dump' | wc -l)" -le 1 ] &&
  grep -q "^class data archive: the cache folder .* holds [0-9]* bytes$" <<<"$trace"
verdict "parameters that change every start leave the files of one attempt, not of each ($files files)"

# A dump killed before it is done, as a logout kills it: the next start
# tries again and says nothing. The dump is caught stopped first; one that
# was done before it could be caught is started anew.
cache="$work/cache-stopped"
configure probe.Sees
for try in 1 2 3 4 5; do
  rm -rf "$cache"
  start
  pkill -STOP -f -- "-XX:SharedArchiveFile=$cache/" && break
done
pkill -KILL -f -- "-XX:SharedArchiveFile=$cache/"
wait_dump
start
[ $status -eq 0 ] && quiet && grep -q "for a reason outside the program (attempt 1 of 3)" <<<"$trace" &&
  grep -q 'the VM records the classes the program loads' <<<"$trace" &&
  [ -z "$(find "$cache" -name '*.failed')" ]
verdict "a dump killed before it was done is tried again by the next start, without a word (caught at try $try)"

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
  for attempt in 1 2; do
    wait_dump
    start
    [ $status -eq 0 ] && quiet && grep -q "for a reason outside the program (attempt $attempt of 3)" <<<"$trace" &&
      [ -z "$(find "$cache" -name '*.failed')" ]
    verdict "full disk: dump $attempt of 3 failed, and the next start tries again without a word"
  done
  wait_dump
  start
  [ $status -eq 0 ] && told 'the Java runtime could not write it ("Unable to write to shared archive*")' &&
    [ -n "$(find "$cache" -name '*.failed')" ] &&
    [ -z "$(find "$cache" -name '*.dump' -o -name '*.classlist' -o -name '*.jsa' -o -name '*.retry')" ]
  verdict "full disk: the third failed dump leaves a note and no temporary file, and the user is told"
  start
  [ $status -eq 0 ] && quiet && grep -q 'to try again: off$' <<<"$trace"
  verdict "full disk: later starts do not try again, and say nothing"
else
  echo "skipped: the full-disk cases need a tmpfs mount (root)"
fi

finish
