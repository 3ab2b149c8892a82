#!/usr/bin/env bash
# What the java command accepts, through the built Linux launcher on one
# installed JDK, compared with that JDK's own java command: its own options
# among the VM parameters, modular programs, the opt-in exit code of a main
# that throws, and argument files that are pipes or devices.
#   java_command_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -x "$jdk/bin/javac" ] && [ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }

. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
unset JDK_JAVA_OPTIONS

# app NAME INI_LINES...: a fresh application folder with the launcher and
# the probe jar, whose INI names the JDK and holds the given lines.
app() {
  local name="$1"
  shift
  app="$work/$name"
  mkdir -p "$app/lib"
  cp "$launcher" "$app/tool"
  cp "$probe_jar" "$app/probe.jar"
  cp "$probe_jar" "$app/lib/p.jar"
  { printf '[Java Runtime Environment]\nJRE Path=%s\n' "$jdk"; printf '%s\n' "$@"; } >"$app/tool.ini"
}

# launch [ARGS...]: starts the launcher in $app; sets $status, $out, $err.
launch() {
  (cd "$app" && env "${environment[@]}" ./tool "$@" >"$app/.out" 2>"$app/.err" </dev/null)
  status=$?
  out="$(cat "$app/.out")"
  err="$(cat "$app/.err")"
}

# java_run ARGS...: the JDK's java command in $app; sets $java_status,
# $java_out, $java_err.
java_run() {
  (cd "$app" && env "${environment[@]}" "$jdk/bin/java" "$@" >"$app/.jout" 2>"$app/.jerr" </dev/null)
  java_status=$?
  java_out="$(cat "$app/.jout")"
  java_err="$(cat "$app/.jerr")"
}

show_details() {
  echo "  launcher: exit=$status"
  echo "  stdout: ${out:0:3000}"
  echo "  stderr: ${err:0:3000}"
  echo "  java: exit=${java_status:-}"
  echo "  stdout: ${java_out:0:3000}"
  echo "  stderr: ${java_err:0:3000}"
}

# What the probe's output says that both starts must share: what came
# before main ran (a version on standard output), the class path, the
# command and the VM's input arguments; the environment it prints differs.
shared_facts() {
  sed -n '/^argc=/q;p' <<<"$1"
  grep -E '^(java\.class\.path|sun\.java\.command)=|^option=' <<<"$1"
}

environment=()

# The settings reports without the one line that follows where the heap
# lands, which a launcher built with the address sanitizer changes: its
# shadow memory takes the low addresses a zero-based heap would use.
layout_free() { grep -v '^    java\.vm\.compressedOopsMode = ' <<<"$1"; }

# --- The java command's own options: each row is the VM parameters, given
# to the launcher and to java as they stand (the probe's class then follows
# for java). Exit code, both streams and the resulting class path must be
# java's.
rows=(
  '-cp probe.jar'
  '-classpath none.jar --class-path probe.jar'
  '--class-path=probe.jar'
  '-cp lib/*:probe.jar'
  '-Djava.class.path=none.jar -cp probe.jar'
  '-cp probe.jar -Djava.class.path=probe.jar:other.jar'
  '-showversion -cp probe.jar'
  '--show-version -cp probe.jar'
  '-version -cp probe.jar'
  '--version -cp probe.jar'
  '-version --show-version -cp probe.jar'
  '--show-version -version -cp probe.jar'
  '-showversion --version -cp probe.jar'
  '--show-version -showversion -cp probe.jar'
  '-cp probe.jar -version -Xunknown-option'
  '-version'
  '-XshowSettings:vm -Xms32m -Xmx64m -Xss1m -cp probe.jar'
  '-XshowSettings:properties -cp probe.jar'
  '-XshowSettings:locale -showversion -cp probe.jar'
  '-XshowSettings -Xmx48m -cp probe.jar'
  '-server -client -Xdiag -cp probe.jar'
  '-splash:missing.png -cp probe.jar'
  '@opts.args'
)
for row in "${rows[@]}"; do
  app options "Main Class=probe.Echo" "Virtual Machine Parameters=$row"
  printf '%s\n' '-cp probe.jar' '-showversion' >"$app/opts.args"
  launch a
  # shellcheck disable=SC2086 # the row is split as a shell splits a java command line
  java_run $row probe.Echo a
  check "as java: $row" '[ $status -eq $java_status ] && [ "$(layout_free "$err")" = "$(layout_free "$java_err")" ] &&
    [ "$(shared_facts "$out")" = "$(shared_facts "$java_out")" ] && [ -n "$java_out$java_err" ]'
done

app environment_options "Main Class=probe.Echo"
environment=("JDK_JAVA_OPTIONS=-cp probe.jar --show-version")
launch
java_run probe.Echo
environment=()
check "as java: JDK_JAVA_OPTIONS with a class path and a printing option" '[ $status -eq $java_status ] &&
  [ "$err" = "$java_err" ] && [ "$(shared_facts "$out")" = "$(shared_facts "$java_out")" ]'

environment=("JDK_JAVA_OPTIONS=-version")
launch
java_run -cp probe.jar probe.Echo
environment=()
check "-version in JDK_JAVA_OPTIONS is refused, as java refuses it" '[ $status -eq 255 ] && [ $java_status -eq 1 ] &&
  [ "$out" = "Error: Option -version is not allowed in environment variable JDK_JAVA_OPTIONS. " ] &&
  [ "$err" = "$(head -1 <<<"$java_err")" ] &&
  has "$java_err" "Error: Option -version is not allowed in environment variable JDK_JAVA_OPTIONS"'

# A class path option that ends the list lacks its value: java's words, no
# VM (the launcher ends its own errors with 255, where java ends with 1).
for option in -cp -classpath --class-path; do
  app no_value "Main Class=probe.Echo" "Virtual Machine Parameters=-Xmx64m $option"
  launch
  java_run -Xmx64m "$option"
  check "$option without its value is refused in java's words" '[ $status -eq 255 ] &&
    [ $java_status -eq 1 ] && [ "$out" = "Error: $option requires class path specification " ] &&
    has "$java_err" "Error: $option requires class path specification"'
done

# The configured class path stays; a class path option adds to it.
app added "Main Class=probe.Echo" "Virtual Machine Parameters=-cp lib/*" "[Class Path]" "Class Path=probe.jar"
launch
check "a class path option follows the configured class path" '[ $status -eq 0 ] &&
  has "$out" "java.class.path=probe.jar:lib/p.jar"'

app splash_only "Main Class=probe.Echo" "Virtual Machine Parameters=-splash:logo.png"
launch
check "without any class path, -splash: alone still gives message 209" '[ $status -eq 255 ] &&
  [ "$(head -1 <<<"$out")" = "Error: Java Class Path was not specified in INI file. " ]'

# --- Modular programs, as java -p mods -m starts them.
modules="$work/modules"
mkdir -p "$modules/plain/hello" "$modules/named"
mapfile -t module_sources < <(find "$(dirname "$0")/java/modular/hello" -name '*.java')
"$jdk/bin/javac" -d "$modules/plain/hello" "${module_sources[@]}" ||
  fail "the modular program compiles"
"$jdk/bin/jar" --create --file "$modules/named/hello.jar" --main-class hello.Main -C "$modules/plain/hello" .

# module_case NAME MAIN_LINE MODULE_PATH JAVA_MODULE ARGS...: the module
# program through the launcher and through java -p MODULE_PATH -m JAVA_MODULE.
module_case() {
  local name="$1" main_line="$2" path="$3" java_module="$4"
  shift 4
  app "$name" "$main_line" "Virtual Machine Parameters=-p $path"
  launch "$@"
  java_run -p "$path" -m "$java_module" "$@"
}

module_case module_class "Main Class=hello/hello.Main" "$modules/plain" hello/hello.Main a b
check "Main Class=hello/hello.Main runs in its module without a class path, as java -m" '[ $status -eq 0 ] &&
  has "$out" "module=hello" && has "$out" "jdk.module.main.class=hello.Main" &&
  [ "$out" = "$java_out" ] && [ "$err" = "$java_err" ]'
module_case module_named "Main Module=hello" "$modules/named" hello x
check "Main Module=hello runs the class its descriptor names, as java -m hello" '[ $status -eq 0 ] &&
  has "$out" "sun.java.command=hello x" && [ "$out" = "$java_out" ]'
module_case module_unnamed "Main Module=hello" "$modules/plain" hello
check "a module that names no main class: message 301, -1" '[ $status -eq 255 ] && [ $java_status -eq 1 ] &&
  [ "$out" = "Error: The module hello names no main class; give it as Main Class=hello/<main class>. " ]'
module_case module_missing_class "Main Class=hello/hello.Missing" "$modules/plain" hello/hello.Missing
check "a class the module does not hold: message 215 with module and class" '[ $status -eq 255 ] &&
  [ "$out" = "Error: Could not find the main class hello/hello.Missing.
 " ]'
module_case module_missing "Main Class=absent/absent.Main" "$modules/plain" absent/absent.Main
# The VM ends the process itself while it builds the boot layer.
check "a module not on the module path: the VM says so and ends with 1, as with java" '[ $status -eq 1 ] &&
  [ $java_status -eq 1 ] && [ "$out" = "$java_out" ]'

# Monitoring tools name the module and class as for java -m.
app monitored "Main Class=hello/hello.Main" "Virtual Machine Parameters=-p $modules/plain"
(cd "$app" && ./tool wait "$app/go" >"$app/.out" 2>"$app/.err") &
wait_until 'grep -q waiting "$app/.out" 2>/dev/null'
pid="$(pgrep -f "^\./tool wait $app/go$" | head -1)"
command_line="$("$jdk/bin/jcmd" "$pid" VM.command_line 2>&1)"
touch "$app/go"
wait
check "jcmd VM.command_line names module and class as for java -m" '[ -n "$pid" ] &&
  has "$command_line" "java_command: hello/hello.Main wait $app/go" &&
  grep -q "^jvm_args: --module-path=$modules/plain -Djdk.module.main=hello" <<<"$command_line"'

# A later start in single-instance mode reaches secondaryMain in the module.
app module_single "Main Class=hello/hello.Main" "Virtual Machine Parameters=-p $modules/plain" \
  "[Application]" "Single Instance=yes"
(cd "$app" && ./tool wait "$app/go" >"$app/.first" 2>&1) &
wait_until 'grep -q waiting "$app/.first" 2>/dev/null'
launch one two
touch "$app/go"
wait
check "secondaryMain is found in the module: a later start ends with its answer" '[ $status -eq 42 ]'

# --- An exit code scripts can trust: opt-in.
for row in "|0" "Fail On Exception=yes|1" "Fail On Exception=YES|1" "Fail On Exception=no|0"; do
  IFS='|' read -r line expected <<<"$row"
  app throws "Main Class=probe.Throws" "[Application]" "$line" "[Class Path]" "Class Path=probe.jar"
  launch
  java_run -cp probe.jar probe.Throws
  check "a main that throws with \"$line\" ends with $expected after the same trace as java's" '[ $status -eq $expected ] &&
    [ "$err" = "$java_err" ] && [ $java_status -eq 1 ]'
done

# --- Argument files that are no regular files, read as java reads them.
app argfile "Main Class=probe.Echo" "Virtual Machine Parameters=@/dev/null -cp probe.jar"
launch
java_run @/dev/null -cp probe.jar probe.Echo
check "@/dev/null is an empty file, as for java" '[ $status -eq 0 ] && [ $java_status -eq 0 ] &&
  [ "$(shared_facts "$out")" = "$(shared_facts "$java_out")" ]'
app piped "Main Class=probe.Echo" "Virtual Machine Parameters=@/dev/stdin"
(cd "$app" && printf '%s\n' '-cp probe.jar -Dpiped=1' | ./tool >"$app/.out" 2>"$app/.err")
status=$?
out="$(cat "$app/.out")"
check "an @file that is a pipe gives its options" '[ $status -eq 0 ] && has "$out" "option=[-Dpiped=1]"'
# java would wait for a writer here; the launcher reads what is there.
mkfifo "$work/options.fifo"
app fifo "Main Class=probe.Echo" "Virtual Machine Parameters=@$work/options.fifo -cp probe.jar"
launch
check "a named pipe nobody writes to is an empty file, not a hang" '[ $status -eq 0 ] && has "$out" "argc=0"'

finish
