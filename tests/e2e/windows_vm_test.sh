#!/usr/bin/env bash
# Runs the Windows launcher under wine64 with the project's VM double as the
# runtime's jvm.dll, and checks what reaches the "VM" (the double's log), what
# the launcher prints and the exit code it ends with.
#   windows_vm_test.sh LAUNCHER DOUBLE WITHOUT_DEFAULTS WITHOUT_ENTRIES WITH_HELPER HELPER SPLASH RUNNER...
# DOUBLE is the full double; WITHOUT_DEFAULTS lacks JNI_GetDefaultJavaVMInitArgs,
# WITHOUT_ENTRIES both entry points; WITH_HELPER imports HELPER (jvm_helper.dll).
# SPLASH is the double of the runtime's splashscreen.dll.
# RUNNER is the command that runs a Windows program here (wine64).
set -u
launcher="$1" double="$2" without_defaults="$3" without_entries="$4" with_helper="$5" helper="$6"
splash="$7"
shift 7
runner=("$@")
. "$(dirname "$0")/lib.sh"

# Wine takes its legacy ANSI code page from the locale: 1252 for this one.
# The launcher asks for UTF-8 as its process code page, which wine grants.
export LC_ALL=C.UTF-8

# start NAME MAIN_CLASS EXTRA_INI_LINES SCRIPT [-- ARGS...]: a fresh folder
# NAME with app\tool.exe, app\tool.ini and a runtime home jre\ whose
# bin\client\jvm.dll is $vm (the full double unless set), then one run.
start() {
  name="$1"
  local main="$2" extra="$3" script="$4"
  shift 4
  [ "${1:-}" = "--" ] && shift
  app="$work/$name/app"
  home="$work/$name/jre"
  mkdir -p "$app" "$home/bin/client"
  cp "$launcher" "$app/tool.exe"
  cp "${vm:-$double}" "$home/bin/client/jvm.dll"
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=%s\n%s\n[Class Path]\nClass Path=app.jar\n' \
    "$(win "$home")" "$main" "$extra" >"$app/tool.ini"
  printf '%s\n' "$script" >"$work/$name/script"
  run "$@"
}

# launch [ARGS...]: one start of the current folder's launcher, with the
# double's log and script named in its environment.
launch() {
  (cd "${cwd:-$app}" &&
    JVM_DOUBLE_LOG="$(win "$work/$name/vm.log")" JVM_DOUBLE_SCRIPT="$(win "$work/$name/script")" \
      "${runner[@]}" "$app/tool.exe" "$@")
}

# run [ARGS...]: starts the launcher of the current folder again, from the
# folder $cwd (the application folder unless set), with standard error in
# $err, or with both streams in $out when $merge is set. Sets $out, $err,
# $status, $log; $app/stdout keeps the bytes as written.
run() {
  : >"$work/$name/vm.log"
  if [ -n "${merge:-}" ]; then
    launch "$@" >"$app/stdout" 2>&1
    status=$?
    : >"$app/stderr"
  else
    launch "$@" >"$app/stdout" 2>"$app/stderr"
    status=$?
  fi
  out="$(tr -d '\r' <"$app/stdout")"
  err="$(tr -d '\r' <"$app/stderr")"
  log="$(cat "$work/$name/vm.log")"
  # A call the double did not expect, or a broken JNI rule, fails every row.
  if grep -q '^FAULT' <<<"$log"; then
    fail "$name: the VM double saw a fault: $(grep '^FAULT' <<<"$log")"
  fi
}

# What a failed check saw.
show_details() {
  echo "  exit=$status"
  echo "  stdout: ${out:0:2000}"
  echo "  stderr: ${err:0:2000}"
  echo "  vm log: ${log:0:3000}"
}

# stdout_is TEXT: the launcher wrote exactly TEXT, with the Windows C
# runtime's CRLF line ends.
stdout_is() {
  local expected="" actual
  [ -n "$1" ] && expected="$(printf '%s' "$1" | sed 's/$/\r/')"$'\n'
  actual="$(cat "$app/stdout"; printf x)"
  [ "${actual%x}" = "$expected" ]
}

# --- Arguments, class path and environment

start args app.Main '' 'classes=app/Main' -- plain "two words" "" "ümlaut ñ" 'back\slash'
[ $status -eq 0 ] && has "$log" "main of app/Main argc=5" &&
  lines_are "$(grep '^arg\[' <<<"$log")" "arg[0]=plain" "arg[1]=two words" "arg[2]=" \
    'arg[3]=\xc3\xbcmlaut \xc3\xb1' 'arg[4]=back\slash' && has "$log" 'argtext[3]=\u00fcmlaut \u00f1' &&
  [ "$out" = "main runs" ] && [ "$err" = "to System.err" ]
verdict "arguments reach main unchanged, non-ASCII ones as UTF-8 the VM decodes as such"
has "$log" "FindClass app/Main" && has "$log" "thread=own" && has "$log" "stack=1048576"
verdict "the VM is created on a thread of its own, which calls the main class"
args_home="$(win "$home")"
# The two properties that name the program for monitoring tools are the
# only options a configuration without VM parameters gains.
lines_are "$(grep '^option=' <<<"$log")" "option=-Djava.class.path=app.jar" \
  'option=-Dsun.java.command=app.Main plain two words  \xc3\xbcmlaut \xc3\xb1 back\slash' \
  "option=-Dsun.java.launcher=SUN_STANDARD" &&
  has "$log" 'optiontext=-Dsun.java.command=app.Main plain two words  \u00fcmlaut \u00f1 back\slash' &&
  has "$log" "JNI_CreateJavaVM version=0x10002 nOptions=3 options=set ignoreUnrecognized=0"
verdict "without Library Path and VM parameters: the class path and the properties that name the program"
inherited_path="$(sed -n 's/^env Path=//p' <<<"$log")"
inherited_path="${inherited_path%;"$args_home"\\bin}"
has "$log" "env QV_JVM_PATH=$args_home\\bin\\client\\jvm.dll" && has "$log" "env QV_JVM_HOME=$args_home" &&
  has "$log" "env Path=$inherited_path;$args_home\\bin" && [ -n "$inherited_path" ]
verdict "QV_JVM_PATH, QV_JVM_HOME and Path ending in the runtime's bin folder"

run
[ $status -eq 0 ] && has "$log" "main of app/Main argc=0"
verdict "no arguments give an empty array"

# The class name goes through a Java string, so FindClass sees modified UTF-8.
# The configuration file is in the legacy code page (Windows-1252) and keeps
# its meaning.
start unicode $'app.\xdcbung' '' 'classes=app/Übung'
[ $status -eq 0 ] && has "$log" 'new String app/\xc3\x9cbung as UTF-8' &&
  has "$log" 'FindClass app/\xc3\x9cbung' &&
  has "$log" 'main of app/\xc3\x9cbung argc=0'
verdict "a non-ASCII main class reaches FindClass as modified UTF-8"

# --- VM parameters

start params app.Main 'Virtual Machine Parameters=-Xmx25%P "-Dprobe.title=My App" -Dprobe.q="say ""hi""" -Dprobe.home=%QV_JVM_HOME%
Library Path=native
System Path=C:\Tools' 'classes=app/Main'
params_home="$(win "$home")"
xmx="$(sed -n 's/^option=-Xmx\([0-9]*\)K$/\1/p' <<<"$log")"
[ $status -eq 0 ] && lines_are "$(grep '^option=' <<<"$log")" \
  "option=-Djava.library.path=native;$(win "$app")\\;.;$inherited_path;$params_home\\lib" \
  "option=-Djava.class.path=app.jar" "option=-Xmx${xmx}K" "option=-Dprobe.title=My App" \
  'option=-Dprobe.q=say "hi"' "option=-Dprobe.home=$params_home" \
  "option=-Dsun.java.command=app.Main" "option=-Dsun.java.launcher=SUN_STANDARD"
verdict "VM parameters with quotes and references, after the library path and class path"
physical_kb=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)
[ -n "$xmx" ] && [ $((physical_kb / 4 - xmx)) -le 1024 ] && [ $((xmx - physical_kb / 4)) -le 1024 ]
verdict "-Xmx25%P is a quarter of the physical memory ($xmx KB)"
has "$log" "env Path=C:\\Tools;$inherited_path;$params_home\\bin"
verdict "System Path goes in front of the inherited Path"

# The Java thread's stack: from -Xss, else the runtime's default Java stack
# size, else (none reported) the executable's 1 MB.
# Wine gives no thread less than 1 MB, so the sizes set here are larger.
for row in '-Xss1536k||1572864' '-Xss8m||8388608' '|java_stack_size=2097152|2097152' \
  '|java_stack_size=0|1048576' '|java_stack_size=-1|1048576'; do
  IFS='|' read -r xss reported expected <<<"$row"
  start stack "app.Main" "Virtual Machine Parameters=$xss" "classes=app/Main
$reported"
  if [ -n "$xss" ]; then
    ! grep -q '^JNI_GetDefaultJavaVMInitArgs' <<<"$log"
  else
    has "$log" "JNI_GetDefaultJavaVMInitArgs version=0x10001"
  fi && [ $status -eq 0 ] && has "$log" "stack=$expected" && has "$log" "thread=own"
  verdict "Java thread stack of $expected bytes for '${xss:-$reported}'"
  rm -rf "${work:?}/stack"
done

# --- Output and Error File

start redirect app.Main $'[Application]\nOutput File=ausgabe-\xe4.log\nError File=%QV_JVM_HOME%\\..\\nowhere\\err.log' \
  'classes=app/Main'
[ $status -eq 0 ] && stdout_is "" && [ "$(tr -d '\r' <"$app/ausgabe-ä.log")" = "main runs" ] &&
  in_order "$log" 'new FileOutputStream ausgabe-\xc3\xa4.log' "System.setOut ausgabe-\\xc3\\xa4.log" \
    "new FileOutputStream $(win "$home")\\..\\nowhere\\err.log" &&
  ! grep -q '^System.setErr' <<<"$log" &&
  lines_are "$err" "Exception in thread \"main\" java.io.FileNotFoundException: $(win "$home")\\..\\nowhere\\err.log (The system cannot find the path specified)" \
    "to System.err"
verdict "Output File receives System.out; an Error File that cannot be opened leaves System.err alone"

# Two streams on one file through separate handles would write over each
# other's lines; through the one print stream every line stays.
start shared app.Main $'[Application]\nOutput File=both.log\nError File=.\\both.log' $'classes=app/Main\nmain=throw'
[ $status -eq 0 ] && stdout_is "" && [ -z "$err" ] &&
  [ "$(grep -c '^new FileOutputStream' <<<"$log")" -eq 1 ] && has "$log" "System.setErr both.log" &&
  lines_are "$(tr -d '\r' <"$app/both.log")" "main runs" "to System.err" \
    'Exception in thread "main" java.lang.IllegalStateException: thrown by main'
verdict "one file for Output and Error File keeps every line of both streams"

# --- The main class and main

merge=1 start missing app.Missing '' ''
[ $status -eq 255 ] && lines_are "$out" 'Exception in thread "main" java.lang.NoClassDefFoundError: app/Missing' \
  "Error: Could not find the main class app/Missing." " " \
  "Error: The class path searched was app.jar; its relative entries are taken from the current folder, $(win "$app"). " &&
  has "$log" "DetachCurrentThread"
verdict "a missing main class: the VM's description, then message 215 and the class path searched"

start missing_redirected app.Missing $'[Application]\nError File=err.log' ''
[ $status -eq 255 ] && [ -z "$err" ] &&
  stdout_is $'Error: Could not find the main class app/Missing.\n \nError: The class path searched was app.jar; its relative entries are taken from the current folder, '"$(win "$app")"$'. \n' &&
  [ "$(tr -d '\r' <"$app/err.log")" = 'Exception in thread "main" java.lang.NoClassDefFoundError: app/Missing' ]
verdict "a missing main class with an Error File: the description in the file, message 215 on the console"

start nomain app.Main '' $'classes=app/Main\nmain_method=missing_no_exception'
[ $status -eq 255 ] && stdout_is $'Error: No main method found in specified class.\n \n' && [ -z "$err" ] &&
  ! grep -q '^ExceptionDescribe' <<<"$log"
verdict "no main method and no exception pending: message 216"

start nomain_thrown app.Main '' $'classes=app/Main\nmain_method=missing'
[ $status -eq 255 ] && stdout_is "" &&
  [ "$err" = 'Exception in thread "main" java.lang.NoSuchMethodError: app.Main.main([Ljava/lang/String;)V' ]
verdict "no main method with an exception pending: the VM's description only"

start throws app.Main '' $'classes=app/Main\nmain=throw'
[ $status -eq 0 ] && stdout_is $'main runs\n' &&
  lines_are "$err" "to System.err" 'Exception in thread "main" java.lang.IllegalStateException: thrown by main' &&
  in_order "$log" "ExceptionDescribe java.lang.IllegalStateException: thrown by main" "DetachCurrentThread" \
    "DestroyJavaVM"
verdict "a main that throws: the VM's description, exit code 0"

sed -i 's/^\[Class Path\]/[Application]\nFailure Check=Yes\n&/' "$app/tool.ini"
run
[ $status -eq 0 ] && in_order "$log" "ExceptionDescribe java.lang.IllegalStateException: thrown by main" \
  "printStackTrace of java/lang/IllegalStateException" \
  'ByteArrayOutputStream.toString java.lang.IllegalStateException: thrown by main\x0d\x0a\x09at app.Main.main(Main.java)\x0d\x0a' \
  "DetachCurrentThread"
verdict "a main that throws with Failure Check: the stack trace is captured and the program goes on"

start exits app.Main '' $'classes=app/Main\nmain=exit:7'
[ $status -eq 7 ] && has "$log" "main calls System.exit(7)" && ! grep -q '^DetachCurrentThread' <<<"$log"
verdict "System.exit(7) ends the process with 7"

start lingers app.Main '' $'classes=app/Main\nmain=thread:700'
[ $status -eq 0 ] && [ "$out" = $'main runs\nworker done' ] &&
  in_order "$log" "DetachCurrentThread" "DestroyJavaVM" "worker done" "DestroyJavaVM returns"
verdict "the process lives until a non-daemon thread ends"

start detach app.Main '' $'classes=app/Main\ndetach_result=-1'
[ $status -eq 255 ] && has "$log" "main of app/Main argc=0" && stdout_is $'main runs\n'
verdict "a failed detach ends the run with -1"

start noclasspath app.Main '' 'classes=app/Main'
sed -i '/^\[Class Path\]/,$d' "$app/tool.ini"
run
[ $status -eq 0 ] && [ "$(head -1 <<<"$out")" = "Error: Java Class Path was not specified in INI file. " ] &&
  has "$log" "JNI_CreateJavaVM version=0x10002 nOptions=2 options=set ignoreUnrecognized=0" &&
  lines_are "$(grep '^option=' <<<"$log")" "option=-Dsun.java.command=app.Main" \
    "option=-Dsun.java.launcher=SUN_STANDARD" && has "$log" "main of app/Main argc=0"
verdict "no class path: message 209, the VM gets only the properties that name the program, and main still runs"

# --- VM creation failures: message 203 with the reason for each code

for row in '-1|unknown' '-2|thread detached from VM' '-3|JNI version error' '-4|not enough memory' \
  '-5|VM already created' '-6|invalid arguments' '-7|'; do
  IFS='|' read -r code reason <<<"$row"
  start create app.Main '' "classes=app/Main
create_result=$code"
  [ $status -eq 255 ] &&
    stdout_is "Error: JNI exception: failed to create the Java VM
Reason: $reason.
 
" && ! grep -q '^FindClass\|^DestroyJavaVM' <<<"$log"
  verdict "JNI_CreateJavaVM returning $code: 'Reason: $reason.'"
  rm -rf "${work:?}/create"
done

# --- Loading the library

start notadll app.Main '' ''
: >"$home/bin/client/jvm.dll"
run
[ $status -eq 255 ] && stdout_is "Error: Failed to load Java VM library: $(win "$home")\\bin\\client\\jvm.dll (errno = 193).
 
" && [ -z "$log" ]
verdict "a jvm.dll that is no DLL: message 222 with error 193"

vm="$without_entries" start noentries app.Main '' ''
[ $status -eq 255 ] && stdout_is $'Error: Windows exception: cannot find CreateJavaVM JNI (errno = 127).\n \n'
verdict "a library without JNI_CreateJavaVM: message 202 with 212 and error 127"

vm="$without_defaults" start nodefaults app.Main '' 'classes=app/Main'
[ $status -eq 255 ] && stdout_is $'Error: Windows exception: cannot find CreateJavaVM JNI (errno = 127).\n \n' &&
  [ -z "$log" ]
verdict "a library without JNI_GetDefaultJavaVMInitArgs: the same message, no VM created"

# A dependency of jvm.dll is looked for on Path, which holds the runtime's
# bin folder, and never in the launcher's current directory, where a
# document the user opened may lie beside a planted DLL.
vm="$with_helper" start nohelper app.Main '' 'classes=app/Main'
[ $status -eq 255 ] && stdout_is "Error: Failed to load Java VM library: $(win "$home")\\bin\\client\\jvm.dll (errno = 126).
 
"
verdict "a jvm.dll whose dependency is nowhere: message 222 with error 126"

documents="$work/nohelper/documents"
mkdir -p "$documents"
cp "$helper" "$documents/"
cwd="$documents" run
[ $status -eq 255 ] && stdout_is "Error: Failed to load Java VM library: $(win "$home")\\bin\\client\\jvm.dll (errno = 126).
 
" && [ -z "$log" ]
verdict "a dependency in the current directory is not loaded"

rm "$documents/jvm_helper.dll"
cp "$helper" "$home/bin/"
cwd="$documents" run
[ $status -eq 0 ] && has "$log" "helper jvm_helper.dll" && has "$log" "main of app/Main argc=0"
verdict "a dependency in the runtime's bin folder is found through Path"

# --- What people who ship Java programs expect

# A folder followed by a star stands for its jar files, in byte order,
# whichever slash the entry uses; nothing below the folder counts.
start wildcard app.Main '' 'classes=app/Main'
mkdir -p "$app/lib/sub"
touch "$app/lib/b.jar" "$app/lib/a.JAR" "$app/lib/c.Jar" "$app/lib/x.txt" "$app/lib/sub/y.jar"
sed -i 's|^Class Path=.*|Class Path=lib\\*;extra;lib/*;none\\*|' "$app/tool.ini"
run
[ $status -eq 0 ] && has "$log" 'option=-Djava.class.path=lib\a.JAR;lib\b.jar;extra;lib/a.JAR;lib/b.jar;none\*'
verdict "a class path entry lib\\* stands for the folder's jar files"

# Fixed arguments come before the command line's, and the launcher's own
# folder is there for them to name files by.
start fixed app.Main '[Application]
Arguments=--config "two words" %QV_LAUNCHER_HOME%\app.conf' 'classes=app/Main' -- cli
[ $status -eq 0 ] && lines_are "$(grep '^arg\[' <<<"$log")" "arg[0]=--config" "arg[1]=two words" \
  "arg[2]=$(win "$app")\\app.conf" "arg[3]=cli" &&
  has "$log" "option=-Dsun.java.command=app.Main --config two words $(win "$app")\\app.conf cli"
verdict "fixed arguments come first, and main's arguments name the program"

# "JRE Path" may name the runtime through the environment.
start envhome app.Main '' 'classes=app/Main'
sed -i 's|^JRE Path=.*|JRE Path=%PACKAGED_JRE%|' "$app/tool.ini"
PACKAGED_JRE="$(win "$home")" run
[ $status -eq 0 ] && has "$log" "env QV_JVM_HOME=$(win "$home")" && has "$log" "main of app/Main argc=0"
verdict "JRE Path=%PACKAGED_JRE% finds the runtime the variable names"

# Options as the java command takes them: the spaced module options, an
# @file read by that command's rules, and JDK_JAVA_OPTIONS before the
# configured ones, with the note the java command prints.
start forms app.Main 'Virtual Machine Parameters=--add-opens java.base/java.lang=ALL-UNNAMED -p "%QV_LAUNCHER_HOME%\mods" @opts.args -Dlast=1' \
  'classes=app/Main'
printf '# from a file\r\n--add-exports\r\n  java.base/sun.nio.ch=ALL-UNNAMED "-Dtitle=My App" -Dpath="C:\\\\Program Files"\r\n' >"$app/opts.args"
JDK_JAVA_OPTIONS='-Dfrom.env="x y" --add-modules java.sql' run
forms_options=(
  "option=-Djava.class.path=app.jar" "option=-Dfrom.env=x y" "option=--add-modules=java.sql"
  "option=--add-opens=java.base/java.lang=ALL-UNNAMED" "option=--module-path=$(win "$app")\\mods"
  "option=--add-exports=java.base/sun.nio.ch=ALL-UNNAMED" "option=-Dtitle=My App"
  'option=-Dpath=C:\Program Files' "option=-Dlast=1" "option=-Dsun.java.command=app.Main"
  "option=-Dsun.java.launcher=SUN_STANDARD")
[ $status -eq 0 ] && lines_are "$(grep '^option=' <<<"$log")" "${forms_options[@]}" &&
  has "$log" "JNI_GetDefaultJavaVMInitArgs version=0x90000" &&
  [ "$err" = $'NOTE: Picked up JDK_JAVA_OPTIONS: -Dfrom.env="x y" --add-modules java.sql\nto System.err' ]
verdict "java command forms: spaced module options, @files and JDK_JAVA_OPTIONS"

printf 'java_feature_version=8\nclasses=app/Main\n' >"$work/forms/script"
for value in '-Dfrom.env=1' '-Dopen="quote'; do
  JDK_JAVA_OPTIONS="$value" run
  [ $status -eq 0 ] && ! grep -q '^option=-D\(from.env\|open\)' <<<"$log" && [ "$err" = "to System.err" ]
  verdict "a runtime before Java 9 leaves JDK_JAVA_OPTIONS=$value alone, as its java command does"
done

printf 'classes=app/Main\n' >"$work/forms/script"
JDK_JAVA_OPTIONS='-Dopen="quote' run
[ $status -eq 255 ] && stdout_is $'Error: Unmatched quote in environment variable JDK_JAVA_OPTIONS. \n' &&
  ! grep -q '^JNI_CreateJavaVM' <<<"$log"
verdict "an unmatched quote in JDK_JAVA_OPTIONS ends the start before the VM exists"

rm "$app/opts.args"
run
[ $status -eq 255 ] && ! grep -q '^JNI_CreateJavaVM' <<<"$log" &&
  grep -qx "Error: The argument file opts.args cannot be read: .* " <<<"$out"
verdict "an @file that cannot be read ends the start before the VM exists"

# The java command's own options: NUL as an @file is empty, a class path
# option adds to the configured class path, and -server goes.
start javaoptions app.Main 'Virtual Machine Parameters=@NUL -server -cp "%QV_LAUNCHER_HOME%\lib" -Dlast=1' \
  'classes=app/Main'
[ $status -eq 0 ] && lines_are "$(grep '^option=' <<<"$log")" "option=-Djava.class.path=app.jar" \
  "option=-Djava.class.path=app.jar;$(win "$app")\lib" "option=-Dlast=1" "option=-Dsun.java.command=app.Main" \
  "option=-Dsun.java.launcher=SUN_STANDARD"
verdict "@NUL is an empty file, -cp adds to the class path and -server goes, as with java"

# A main jar leads the class path and names the main class in its manifest,
# which the VM reads.
start mainjar '' 'Main Jar=%QV_LAUNCHER_HOME%\main.jar' $'classes=app/Main\nmain_jar_main_class= app.Main '
[ $status -eq 255 ] && [ "$out" = "Error: The main jar $(win "$app")\\main.jar does not exist. " ] &&
  [ -z "$err" ] && ! grep -q '^JNI_CreateJavaVM' <<<"$log"
verdict "a Main Jar that is not there: one message naming it, no VM and no stack trace"

touch "$app/main.jar"
run a
[ $status -eq 0 ] && has "$log" "option=-Djava.class.path=$(win "$app")\\main.jar;app.jar" &&
  has "$log" "option=-Dsun.java.command=$(win "$app")\\main.jar a" &&
  in_order "$log" "new JarFile $(win "$app")\\main.jar" "Attributes.getValue Main-Class" \
    "String.getBytes  app.Main  as UTF-8" "JarFile.close" "FindClass app/Main" "main of app/Main argc=1"
verdict "Main Jar: first on the class path, its manifest's Main-Class is the main class"

for key in main_jar_manifest=none main_jar_main_class=; do
  printf 'classes=app/Main\n%s\n' "$key" >"$work/mainjar/script"
  run
  [ $status -eq 255 ] && ! grep -q '^FindClass app/Main' <<<"$log" && has "$log" "JarFile.close" &&
    [ "$(head -1 <<<"$out")" = "Error: The manifest of the main jar $(win "$app")\\main.jar names no Main-Class. " ]
  verdict "Main Jar without a Main-Class ($key): message 294"
done

# --- The splash screen, shown through the runtime's bin\splashscreen.dll
# before the VM is created

start splash app.Main 'Virtual Machine Parameters=-splash:splash.png' 'classes=app/Main'
[ $status -eq 0 ] && ! grep -q '^splash' <<<"$log" && ! grep -q 'option=-splash' <<<"$log"
verdict "-splash: in a runtime without the splash library: the start goes on without one"

cp "$splash" "$home/bin/splashscreen.dll"
touch "$app/splash.png" "$app/splash@2x.png"
run
[ $status -eq 0 ] && lines_are "$(grep '^splash' <<<"$log")" "splash init" \
  "splash load file splash.png: shown" "splash names splash.png in (none)" &&
  in_order "$log" "splash names splash.png in (none)" \
    "JNI_CreateJavaVM version=0x10002 nOptions=3 options=set ignoreUnrecognized=0" &&
  ! grep -q 'option=-splash' <<<"$log"
verdict "-splash: shows the image before the VM exists, and the VM never sees the option"

SPLASH_DOUBLE_SCALE=2 run
[ $status -eq 0 ] && lines_are "$(grep '^splash' <<<"$log")" "splash init" "splash scale 2" \
  "splash load file splash@2x.png: shown" "splash names splash.png in (none)"
verdict "a screen that doubles its pixels gets the @2x image"
rm "$app/splash@2x.png"
SPLASH_DOUBLE_SCALE=2 run
[ $status -eq 0 ] && lines_are "$(grep '^splash' <<<"$log")" "splash init" "splash scale 2" \
  "splash load file splash@2x.png: unreadable" "splash scale 1" "splash load file splash.png: shown" \
  "splash names splash.png in (none)"
verdict "a screen that doubles its pixels gets the plain image where there is no @2x one"

for params in '-splash:missing.png' '-splash:splash.png -Djava.awt.headless=true'; do
  sed -i "s/^Virtual Machine Parameters=.*/Virtual Machine Parameters=$params/" "$app/tool.ini"
  run
  [ $status -eq 0 ] && [ "$out" = "main runs" ] && [ "$err" = "to System.err" ] &&
    has "$log" "main of app/Main argc=0"
  verdict "the start is the same without a splash ($params)"
done
! grep -q '^splash' <<<"$log"
verdict "a headless program gets no splash"

# The main jar's manifest names the image, which the launcher reads from
# the jar itself: no VM exists yet to read it.
start splashjar '' 'Main Jar=%QV_LAUNCHER_HOME%\main.jar' $'classes=app/Main\nmain_jar_main_class=app.Main'
cp "$splash" "$home/bin/splashscreen.dll"
python3 - "$app/main.jar" <<'PYTHON'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as jar:
    jar.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: app.Main\r\n"
                 "SplashScreen-Image: images/splash.png\r\n\r\n")
    jar.writestr("images/splash.png", b"picture " * 500)
PYTHON
run
[ $status -eq 0 ] && lines_are "$(grep '^splash' <<<"$log")" "splash init" "splash scale 1" \
  "splash load memory 4000 bytes" "splash names images/splash.png in $(win "$app")\main.jar" &&
  has "$log" "main of app/Main argc=0"
verdict "the main jar's SplashScreen-Image, read from the jar"

finish
