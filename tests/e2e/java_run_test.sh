#!/usr/bin/env bash
# Runs Java programs through the built Linux launcher on one installed JDK
# and checks what reaches them and how the launcher ends.
#   java_run_test.sh LAUNCHER PROBE_JAR NO_ENTRY_LIBRARY JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" no_entry="$3" jdk="$4"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }

. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# start NAME MAIN_CLASS [EXTRA_INI_LINES] -- ARGS...: a fresh application
# folder with the launcher, the probe jar and an INI; sets $out, $err, $status.
start() {
  local name="$1" main="$2" extra="${3:-}"
  shift 3
  [ "${1:-}" = "--" ] && shift
  app="$work/$name"
  mkdir -p "$app"
  cp "$launcher" "$app/tool"
  cp "$probe_jar" "$app/probe.jar"
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=%s\n%s\n[Class Path]\nClass Path=probe.jar\n' \
    "$jdk" "$main" "$extra" > "$app/tool.ini"
  again "$@"
}

# again [ARGS...]: starts the current folder's launcher once more.
again() {
  (cd "$app" && ./tool "$@" >"$app/stdout" 2>"$app/stderr")
  status=$?
  out="$(cat "$app/stdout")"
  err="$(cat "$app/stderr")"
}

# What a failed check saw.
show_details() {
  echo "  exit=$status"
  echo "  stdout: ${out:0:2000}"
  echo "  stderr: ${err:0:2000}"
}

start args probe.Echo '' -- "plain" "two words" "" "ümlaut ñ 日本" 'quote"inside' 'back\slash'
check "arguments reach main unchanged" '[ $status -eq 0 ] && has "$out" "argc=6" && has "$out" "arg=[two words]" &&
  has "$out" "arg=[]" && has "$out" "arg=[ümlaut ñ 日本]" && has "$out" "arg=[quote\"inside]" && has "$out" "arg=[back\\slash]"'
check "the chosen runtime runs the program" 'has "$out" "java.home=$jdk"'
check "class path option" 'has "$out" "java.class.path=probe.jar"'
check "QV_JVM_PATH, QV_JVM_HOME and PATH" 'has "$out" "QV_JVM_PATH=$jdk/lib/server/libjvm.so" &&
  has "$out" "QV_JVM_HOME=$jdk" && grep -q "^PATH=.*:$jdk/bin\$" <<<"$out"'
check "no library path option without a Library Path" '! grep -q "option=\[-Djava.library.path" <<<"$out"'

start noargs probe.Echo ''
check "no arguments give an empty array" '[ $status -eq 0 ] && has "$out" "argc=0"'

# A value the launcher does not understand keeps its meaning, and the start
# says so once, in the user's language, on standard error.
start unknownvalue probe.Echo 'JVM Type=serverr
[Application]
Single Instance=Yes'
LC_ALL=de_DE.UTF-8 again
check "each value that is not understood is named once on standard error, in the user's language" '
  [ $status -eq 0 ] && has "$out" "argc=0" && [ "$(grep -c "^Warnung: " <<<"$err")" -eq 2 ] && in_order "$err" \
    "Warnung: $app/tool.ini: \"Single Instance\" ist \"Yes\", was als \"no\" gilt; der Launcher versteht \"yes\", \"no\"." \
    "Warnung: $app/tool.ini: \"JVM Type\" ist \"serverr\", was als nicht angegeben gilt; der Launcher versteht \"server\", \"favor_server\"."'

start params probe.Echo 'Virtual Machine Parameters=-Xmx25%P "-Dprobe.title=My App" -Dprobe.q="say ""hi""" -Dprobe.home=%QV_JVM_HOME%
Library Path=native'
physical_kb=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)
xmx=$(sed -n 's/^option=\[-Xmx\([0-9]*\)K\]$/\1/p' <<<"$out")
# The VM keeps the class path and the properties that name the program out
# of its input arguments, so a configuration without the java command's
# forms shows exactly the options it always gave.
check "VM parameters with quotes, percentages and references, and no option besides them" '[ $status -eq 0 ] &&
  lines_are "$(grep "^option=" <<<"$out")" "option=[-Xmx${xmx}K]" "option=[-Dprobe.title=My App]" \
    "option=[-Dprobe.q=say \"hi\"]" "option=[-Dprobe.home=$jdk]"'

check "-Xmx25%P is a quarter of the physical memory" '[ -n "$xmx" ] && [ $((physical_kb / 4 - xmx)) -le 1024 ] && [ $((xmx - physical_kb / 4)) -le 1024 ]'
# An unset or empty LD_LIBRARY_PATH adds no entry (an empty one would mean
# the current folder). The VM's own default folders, where the JNI libraries
# of packaged programs lie, follow the configured ones, as they follow the
# folders of LD_LIBRARY_PATH for the java command; the program itself sees
# the LD_LIBRARY_PATH the launcher inherited.
vm_default="$(cd "$app" && env -u LD_LIBRARY_PATH "$jdk/bin/java" -cp probe.jar probe.Echo 2>/dev/null |
  sed -n 's/^java.library.path=//p')"
check "the library path keeps its entries apart, and the VM's default folders follow" '[ -n "$vm_default" ] &&
  has "$out" "java.library.path=native:$app/:.:${LD_LIBRARY_PATH:+$LD_LIBRARY_PATH:}$jdk/lib:$vm_default" &&
  has "$out" "LD_LIBRARY_PATH=${LD_LIBRARY_PATH:-null}" && ! grep -q "^option=\[-Djava.library.path" <<<"$out"'
LD_LIBRARY_PATH=/opt/inherited start inherited probe.Echo 'Library Path=native'
check "an inherited LD_LIBRARY_PATH comes before the runtime's folders and stays the program's own" '[ $status -eq 0 ] &&
  has "$out" "java.library.path=native:$app/:.:/opt/inherited:$jdk/lib:$vm_default" &&
  has "$out" "LD_LIBRARY_PATH=/opt/inherited"'

start small probe.Echo 'Virtual Machine Parameters=-Xss256k -Dprobe.depth=true'
small=$(sed -n 's/^depth=//p' <<<"$out")
start large probe.Echo 'Virtual Machine Parameters=-Xss8m -Dprobe.depth=true'
large=$(sed -n 's/^depth=//p' <<<"$out")
check "-Xss sizes the Java thread's stack ($small calls with 256k, $large with 8m)" '[ -n "$small" ] && [ -n "$large" ] && [ "$large" -gt $((small * 8)) ]'

start redirect probe.Echo 'Library Path=
[Application]
Output File=out.log
Error File=%QV_JVM_HOME%/../nonexistent-folder/err.log'
check "output file receives System.out, an unusable error file leaves System.err alone" '[ $status -eq 0 ] &&
  [ -z "$out" ] && grep -qx "argc=0" "$app/out.log" && grep -q "^to System.err$" <<<"$err" &&
  grep -q "FileNotFoundException" <<<"$err"'

start shared probe.Throws '[Application]
Output File=both.log
Error File=./both.log'
check "one file for both streams keeps every line of each" '[ $status -eq 0 ] && grep -qx "main runs" "$app/both.log" &&
  grep -q "IllegalStateException: thrown by main" "$app/both.log" && [ -z "$out" ]'

start throws probe.Throws ''
check "a main that throws ends with 0 after the VM describes it" '[ $status -eq 0 ] &&
  grep -q "Exception in thread \"main\" java.lang.IllegalStateException: thrown by main" <<<"$err"'

start exits probe.Exits '' -- 7
check "System.exit(7) ends the process with 7" '[ $status -eq 7 ]'

start lingers probe.Lingers ''
check "the process lives until a non-daemon thread ends" '[ $status -eq 0 ] && [ "$out" = "main returns
worker done" ]'

start missing probe.Missing ''
check "a missing main class: the VM's description, then message 215" '[ $status -eq 255 ] &&
  grep -q "NoClassDefFoundError: probe/Missing" <<<"$err" &&
  [ "$out" = "Error: Could not find the main class probe/Missing.
 
Error: The class path searched was probe.jar; its relative entries are taken from the current folder, $app. " ]'

# Without a class path the VM searches the current folder alone, and the
# options of JDK_JAVA_OPTIONS, whose note is printed first, are dropped with
# the configured ones.
start noclasspath probe.Missing ''
printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=probe.Missing\n' "$jdk" >"$app/tool.ini"
JDK_JAVA_OPTIONS=-Dprobe.x=1 again
check "no class path: what was dropped and where the class was looked for" '[ $status -eq 255 ] &&
  grep -q "NOTE: Picked up JDK_JAVA_OPTIONS: -Dprobe.x=1" <<<"$err" &&
  [ "$out" = "Error: Java Class Path was not specified in INI file. 
Error: The options picked up from JDK_JAVA_OPTIONS were not used either, since no class path is configured. 
Error: Could not find the main class probe/Missing.
 
Error: No class path was configured, so only the current folder, $app, was searched. " ]'

# Current VMs leave an exception pending when main(String[]) is missing, so
# the VM describes it and the launcher adds no message of its own.
start nomain probe.NoMain ''
check "no main(String[]): the VM's description only" '[ $status -eq 255 ] && [ -z "$out" ] &&
  grep -q "NoSuchMethodError: .*main(\[Ljava/lang/String;)V" <<<"$err"'

# Current VMs run the static initializer inside FindClass.
start badinit probe.BadInit ''
check "a static initializer that throws: the VM's description, then message 215" '[ $status -eq 255 ] &&
  grep -q "ExceptionInInitializerError" <<<"$err" && [ "$out" = "Error: Could not find the main class probe/BadInit.
 
Error: The class path searched was probe.jar; its relative entries are taken from the current folder, $app. " ]'

start badoption probe.Echo 'Virtual Machine Parameters=-XX:+NoSuchLauncherTestFlag'
check "an unknown VM option: the VM's words, then message 203 with reason 230, and -1" '[ $status -eq 255 ] &&
  grep -q "NoSuchLauncherTestFlag" <<<"$err$out" &&
  [ "$(grep -v "NoSuchLauncherTestFlag" <<<"$out")" = "Error: JNI exception: failed to create the Java VM
Reason: invalid arguments.
 " ]'

start badx probe.Echo 'Virtual Machine Parameters=-Xunknown-option'
check "an unrecognised -X option: the reason the VM gave (unknown)" '[ $status -eq 255 ] &&
  grep -qx "Reason: unknown\." <<<"$out"'

start noclasspath probe.Echo ''
sed -i '/^\[Class Path\]/,$d' "$app/tool.ini"
again
check "no class path: message 209, and the class is still looked up" '[ $status -eq 255 ] &&
  [ "$(head -1 <<<"$out")" = "Error: Java Class Path was not specified in INI file. " ] && grep -q "main class probe/Echo" <<<"$out"'

fake_home="$work/broken-home"
mkdir -p "$fake_home/lib/server"
: > "$fake_home/lib/server/libjvm.so"
start broken probe.Echo "JRE Path=$fake_home"
sed -i "0,/^JRE Path=.*/s||JRE Path=$fake_home|" "$app/tool.ini"
again
check "a library that cannot be loaded: message 222" '[ $status -eq 255 ] &&
  grep -q "^Error: Failed to load Java VM library: $fake_home/lib/server/libjvm.so (errno = [0-9]*)\.$" <<<"$out"'

cp "$no_entry" "$fake_home/lib/server/libjvm.so"
again
# Linux names the error by the loader's words rather than by a number.
check "a library without the entry points: message 212 with the loader's words" '[ $status -eq 255 ] &&
  [ "$out" = "Error: cannot find CreateJavaVM JNI: $fake_home/lib/server/libjvm.so: undefined symbol: JNI_CreateJavaVM. " ]'

# --- What people who ship Java programs expect

# A folder followed by a star stands for its jar files, as with java -cp;
# the VM finds the main class through them.
start wildcard probe.Echo ''
mkdir -p "$app/lib/sub"
cp "$probe_jar" "$app/lib/p.jar"
cp "$probe_jar" "$app/lib/a.JAR"
touch "$app/lib/c.Jar" "$app/lib/x.txt" "$app/lib/sub/y.jar"
sed -i 's|^Class Path=.*|Class Path=lib/*:none/*|' "$app/tool.ini"
again
check "a class path entry lib/* stands for the folder's jar files" '[ $status -eq 0 ] &&
  has "$out" "java.class.path=lib/a.JAR:lib/p.jar:none/*"'

# Fixed arguments come first; QV_LAUNCHER_HOME names the launcher's folder,
# and the properties that name the program hold main's arguments.
start fixed probe.Echo '[Application]
Arguments=--config "two words" %QV_LAUNCHER_HOME%/app.conf' -- cli
check "fixed arguments come before the command line's" '[ $status -eq 0 ] &&
  in_order "$out" "argc=4" "arg=[--config]" "arg=[two words]" "arg=[$app/app.conf]" "arg=[cli]" &&
  has "$out" "QV_LAUNCHER_HOME=$app"'
check "sun.java.command and sun.java.launcher name the program as for the java command" '
  has "$out" "sun.java.command=probe.Echo --config two words $app/app.conf cli" &&
  has "$out" "sun.java.launcher=SUN_STANDARD"'

# The decision trace shows what the VM and main are given, as they are
# given: the class path after its wildcards and references, the fixed
# arguments, and every option in the VM's order.
start traced probe.Echo 'Virtual Machine Parameters=-Dhome=%QV_LAUNCHER_HOME% "-Dt=a b"
[Application]
Arguments=--config "two words"'
mkdir -p "$app/lib"
cp "$probe_jar" "$app/lib/p.jar"
sed -i 's|^Class Path=.*|Class Path=lib/*:%QV_LAUNCHER_HOME%/probe.jar|' "$app/tool.ini"
QV_LAUNCHER_TRACE=1 again cli
vm_options=("-Djava.class.path=lib/p.jar:$app/probe.jar" "-Dhome=$app" "-Dt=a b"
  "-Dsun.java.command=probe.Echo --config two words cli" "-Dsun.java.launcher=SUN_STANDARD")
traced=()
for i in "${!vm_options[@]}"; do traced+=("VM option $((i + 1)): ${vm_options[$i]}"); done
check "the trace: the class path after wildcards and expansion, the fixed arguments, every VM option" '
  [ $status -eq 0 ] && has "$err" "class path after expansion and wildcards: lib/p.jar:$app/probe.jar" &&
  has "$err" "[Class Path] Class Path = \"lib/*:%QV_LAUNCHER_HOME%/probe.jar\"" &&
  has "$err" "[Application] Arguments = \"--config \"two words\"\"" &&
  has "$err" "fixed arguments before the command line'"'"'s: [--config] [two words]" &&
  lines_are "$(grep -E "^(options handed to the VM|VM option [0-9]+): " <<<"$err")" \
    "options handed to the VM: ${#vm_options[@]}" "${traced[@]}"'

start envhome probe.Echo ''
sed -i 's|^JRE Path=.*|JRE Path=%PACKAGED_JDK%|' "$app/tool.ini"
PACKAGED_JDK="$jdk" again
check "JRE Path=%PACKAGED_JDK% takes the runtime the variable names" '[ $status -eq 0 ] && has "$out" "java.home=$jdk"'

# The same options written as for the java command reach the VM as the
# java command hands them over: the spaced module options, an @file read by
# that command's rules, and JDK_JAVA_OPTIONS in front.
forms='--add-opens java.base/java.lang=ALL-UNNAMED -p mods --add-modules java.sql @opts.args -Dlast=1'
start forms probe.Echo "Virtual Machine Parameters=$forms"
mkdir -p "$app/mods"
printf '%s\n' '# options from a file' '--add-exports' '  java.base/sun.nio.ch=ALL-UNNAMED "-Dtitle=My App" # more' \
  "-Dquoted='a \"b\" c' -Dx=1#gone" '-Dcont="one \' '     two"' >"$app/opts.args"
environment_options='-Denv.a="x y" --add-reads java.sql=ALL-UNNAMED'
JDK_JAVA_OPTIONS="$environment_options" again
launcher_options="$(grep '^option=' <<<"$out")"
launcher_err="$err"
# shellcheck disable=SC2086 # the words are split as a shell splits a java command line
java_out="$(cd "$app" && JDK_JAVA_OPTIONS="$environment_options" "$jdk/bin/java" $forms -cp probe.jar probe.Echo 2>"$app/java_err")"
check "java command forms give the VM what the java command gives it" '[ $status -eq 0 ] &&
  [ -n "$launcher_options" ] && [ "$launcher_options" = "$(grep "^option=" <<<"$java_out")" ] &&
  has "$out" "option=[--add-exports=java.base/sun.nio.ch=ALL-UNNAMED]" && has "$out" "option=[-Dcont=one two]"'
check "JDK_JAVA_OPTIONS brings the java command'\''s note" '
  [ "$(head -1 <<<"$launcher_err")" = "$(head -1 "$app/java_err")" ] &&
  [ "$(head -1 <<<"$launcher_err")" = "NOTE: Picked up JDK_JAVA_OPTIONS: $environment_options" ]'

JDK_JAVA_OPTIONS='-Dopen="quote' again
check "an unmatched quote in JDK_JAVA_OPTIONS ends the start" '[ $status -eq 255 ] &&
  [ "$out" = "Error: Unmatched quote in environment variable JDK_JAVA_OPTIONS. " ]'
rm "$app/opts.args"
again
check "an @file that cannot be read ends the start" '[ $status -eq 255 ] &&
  [ "$out" = "Error: The argument file opts.args cannot be read: No such file or directory. " ]'

# Monitoring tools name a running program by the properties the launcher
# sets, as they name one the java command started.
start monitored probe.Waits '' -- "$work/monitored/go" &
wait_until 'grep -q waiting "$work/monitored/stdout" 2>/dev/null'
pid="$(pgrep -f "^\./tool $work/monitored/go$" | head -1)"
command_line="$("$jdk/bin/jcmd" "$pid" VM.command_line 2>&1)"
listed="$("$jdk/bin/jps" -l 2>&1)"
touch "$work/monitored/go"
wait
check "jcmd VM.command_line and jps -l name the program" '[ -n "$pid" ] &&
  has "$command_line" "java_command: probe.Waits $work/monitored/go" &&
  has "$command_line" "Launcher Type: SUN_STANDARD" && has "$listed" "$pid probe.Waits"'

# A main jar leads the class path; its manifest names the main class.
start mainjar '' "Main Jar=%QV_LAUNCHER_HOME%/main.jar" -- a
check "a Main Jar that is not there: one message naming it, no VM and no stack trace" '
  [ $status -eq 255 ] && [ "$out" = "Error: The main jar $app/main.jar does not exist. " ] &&
  [ -z "$err" ]'
cp "$probe_jar" "$app/main.jar"
again
check "a Main Jar without Main-Class: message 294" '[ $status -eq 255 ] &&
  [ "$out" = "Error: The manifest of the main jar $app/main.jar names no Main-Class. " ]'
(cd "$app" && "$jdk/bin/jar" --update --file main.jar --main-class probe.Echo)
again a
check "Main Jar: first on the class path, its Main-Class runs, and it names the program" '[ $status -eq 0 ] &&
  has "$out" "arg=[a]" && has "$out" "java.class.path=$app/main.jar:probe.jar" &&
  has "$out" "sun.java.command=$app/main.jar a"'

# A main class that is not found: the class path searched and the folder its
# relative entries stand in, which differs when the program is started from
# another folder than its own.
start noclass no.Such ''
(cd "$work" && "$app/tool" >"$app/stdout" 2>"$app/stderr")
status=$?
out="$(cat "$app/stdout")"
check "a main class not found: the design's message, then the class path and the current folder" '
  [ $status -eq 255 ] && grep -qx "Error: Could not find the main class no/Such." <<<"$out" &&
  has "$out" "Error: The class path searched was probe.jar; its relative entries are taken from the current folder, $work. "'

# The quoting table of the README, run as users write it: each value as
# Arguments, and where every piece is a -D option, as VM parameters as well.
python3 - "$(dirname "$0")/../../README.md" >"$work/quoting-cases" <<'EOF'
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
start = next(i for i, line in enumerate(lines) if "read and run by tests/e2e/java_run_test.sh" in line)
in_table = False
for line in lines[start:]:
    if line.startswith("|"):
        in_table = True
        if line.startswith("| `"):
            value, pieces = line[1:-1].split(" | ")
            print("\t".join(re.findall(r"`([^`]*)`", value)[:1] + re.findall(r"`([^`]*)`", pieces)))
    elif in_table:
        break
EOF
cases=0
while IFS=$'\t' read -r -a row; do
  cases=$((cases + 1))
  value="${row[0]}"
  pieces=("${row[@]:1}")
  options=()
  all_options=1
  for piece in "${pieces[@]}"; do
    [[ "$piece" == -D* ]] || all_options=0
    options+=("option=[$piece]")
  done
  if [ $all_options -eq 1 ]; then
    start "quoting_$cases" probe.Echo "Virtual Machine Parameters=$value
[Application]
Arguments=$value"
  else
    start "quoting_$cases" probe.Echo "[Application]
Arguments=$value"
  fi
  args=()
  for piece in "${pieces[@]}"; do args+=("arg=[$piece]"); done
  shown="$(printf '[%s] ' "${pieces[@]}")"
  check "the README's quoting row $value: the arguments ${shown% }" '[ $status -eq 0 ] &&
    lines_are "$(grep "^arg=" <<<"$out")" "${args[@]}"'
  if [ $all_options -eq 1 ]; then
    check "the README's quoting row $value: the VM options ${shown% }" '
      lines_are "$(grep "^option=" <<<"$out")" "${options[@]}"'
  fi
done <"$work/quoting-cases"
check "the README's quoting table was found and read" '[ $cases -ge 8 ]'

finish
