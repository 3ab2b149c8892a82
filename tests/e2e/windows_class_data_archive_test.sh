#!/usr/bin/env bash
# The class-data archive of the Windows launcher under wine64, with the VM
# double as the runtime and a java command double that dumps: the options
# the VM gets on a recording start and on the start that uses the archive,
# the background dump's command line (through a cache folder whose name
# holds a blank), System.exit as a normal end, a last use that did not end,
# a dump that wrote no archive, and the configured options alone without
# the key.
#   windows_class_data_archive_test.sh LAUNCHER DOUBLE JAVA_DOUBLE RUNNER...
set -u
launcher="$1" double="$2" java_double="$3"
shift 3
runner=("$@")
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

app="$work/app"
home="$work/jre"
mkdir -p "$app" "$home/bin/client"
cp "$launcher" "$app/tool.exe"
cp "$double" "$home/bin/client/jvm.dll"
cp "$java_double" "$home/bin/java.exe"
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

# start_after_dump SCRIPT: starts until one finds the background dump done.
start_after_dump() {
  local script="$1"
  wait_until 'start "$script"; ! grep -q "a background process is writing the archive" <<<"$trace"'
}

show_details() {
  echo "  exit=$status"
  echo "  options: $options"
  echo "  trace: $trace"
  echo "  cache: $(find "$cache" -type f 2>/dev/null | sed "s|$cache/||" | tr '\n' ' ')"
}

# The properties that name the program come after the configured options
# and the archive's.
named=("option=-Dsun.java.command=app.Main" "option=-Dsun.java.launcher=SUN_STANDARD")

# The Windows path the trace names after PREFIX.
traced() { sed -n "s/^class data archive: $1//p" <<<"$trace" | head -1; }
archives() { find "$cache" -type f -name '*.jsa'; }

# --- JDK 17

runtime 17.0.2
configure
cache="$work/local cache"
start ''
list="$(traced 'the VM records the classes the program loads in ')"
stem="${list%.*.classlist}"
folder="$(win "$cache")\\tool"
[ $status -eq 0 ] && [[ "$list" == "$folder\\tool-"*".classlist" ]] &&
  lines_are "$options" "option=-Djava.class.path=app.jar" "option=-XX:DumpLoadedClassList=$list" \
    "option=-Xlog:cds*=off" "option=-Xlog:cds*=warning,cds=info:file=\"${list%.classlist}.log\"::filecount=0" \
    "${named[@]}" &&
  has "$log" "class list written to $list" &&
  has "$trace" "class data archive: a background process writes the archive $stem.dump from $stem.classlist"
verdict "the first start records the class list, quietly and without an exit hook, and hands it to a background dump"

start_after_dump ''
archive="$(traced 'created ')"
[ $status -eq 0 ] && [[ "$archive" == "$stem-4096-"*".jsa" ]] &&
  has "$trace" "class data archive: the archive's dump said: argument -Xshare:dump" &&
  has "$trace" "class data archive: the archive's dump said: argument -XX:SharedArchiveFile=$stem.dump" &&
  has "$trace" "class data archive: the archive's dump said: argument -XX:SharedClassListFile=$stem.classlist" &&
  lines_are "$(sed -E 's/\.[0-9]+\.log"/.PID.log"/' <<<"$options")" "option=-Djava.class.path=app.jar" \
    "option=-XX:SharedArchiveFile=$archive" "option=-Xshare:auto" "option=-Xlog:cds*=off" \
    "option=-Xlog:cds*=warning,cds=info:file=\"$stem.PID.log\"::filecount=0" "${named[@]}"
verdict "the next start takes the dumped archive into place and uses it; the dump got its arguments whole"

configure ''
start ''
[ $status -eq 0 ] && lines_are "$options" "option=-Djava.class.path=app.jar" "${named[@]}" && [ -z "$trace" ]
verdict "without the key the VM gets the configured options alone, and the properties that name the program"

configure
start $'main=exit:7'
[ $status -eq 7 ] && has "$log" "the C runtime's exit with 7" && [ -z "$(find "$cache" -name '*.running')" ]
verdict "System.exit: the exit code stays, and the use ends normally"
start ''
[ $status -eq 0 ] && has "$trace" "class data archive: using $archive"
verdict "the archive is used on after a start that called System.exit"

# What a start that was killed while it used the archive leaves behind.
: >"$cache/tool/${stem##*\\}.99.running"
start ''
[ $status -eq 0 ] && lines_are "$options" "option=-Djava.class.path=app.jar" "${named[@]}" &&
  grep -q 'the last start that used the archive did not end normally' <<<"$trace" &&
  [ -z "$(archives)" ] && [ -n "$(find "$cache" -name '*.failed')" ]
verdict "an archive whose last use did not end is removed and not made again"

# --- A dump that writes no archive

# One that says nothing (stopped from outside) is tried again; one that the
# runtime refused is not, and the user is told once.
cache="$work/local-headless"
export JAVA_DOUBLE_DUMP=headless
start ''
start_after_dump ''
[ $status -eq 0 ] && grep -q 'wrote no whole archive.*attempt 1 of 3' <<<"$trace" && [ -z "$(archives)" ] &&
  grep -q '^option=-XX:DumpLoadedClassList=' <<<"$options" && [ -z "$(find "$cache" -name '*.failed')" ]
verdict "a dump without the archive's header that says nothing is tried again by the next start"
cache="$work/local-refused"
export JAVA_DOUBLE_DUMP=refused
start ''
start_after_dump ''
told="$(tr -d '\r' <"$work/err" | grep '^The class-data archive')"
failed="$(win "$(find "$cache" -name '*.failed')")"
[ $status -eq 0 ] && grep -q 'wrote no whole archive' <<<"$trace" && [ -z "$(archives)" ] &&
  [ -z "$(find "$cache" -name '*.dump' -o -name '*.classlist')" ] && [ -n "$failed" ] &&
  [ "$told" = "The class-data archive, which makes this program start faster, is off for 30 days: the Java runtime could not write it (\"CDS dumping does not support native JVMTI agent, name: jdwp\"). To try again sooner, remove $failed." ]
verdict "a dump the runtime refused leaves a note and no temporary file, and the user is told"
unset JAVA_DOUBLE_DUMP

# --- JDK 25: the dump links the classes, and the VM is kept quiet under both tags

runtime 25.0.1
cache="$work/local-25"
start ''
[ $status -eq 0 ] && has "$options" "option=-Xlog:cds*=off,aot*=off"
verdict "JDK 25: the recording start is quiet under the cds and the aot tag"
start_after_dump ''
[ $status -eq 0 ] && has "$trace" "class data archive: the archive's dump said: argument -XX:+AOTClassLinking" &&
  grep -q '^option=-XX:SharedArchiveFile=' <<<"$options"
verdict "JDK 25: the dump links the classes ahead of time, and the archive is used"

finish
