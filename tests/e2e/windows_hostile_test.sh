#!/usr/bin/env bash
# The catalogue of hostile inputs for the Windows launcher under wine64, with
# the project's VM double as the runtime: broken, huge and odd configuration
# files, values, arguments and runtime folders. For each case: what the
# launcher prints, its exit code, what reached the "VM" (the double's log),
# and that nothing was written or emptied that should not be. Every start
# runs under a time limit.
#   windows_hostile_test.sh LAUNCHER DOUBLE RUNNER...
set -u
launcher="$1" double="$2"
shift 2
runner=("$@")
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# app NAME [INI_LINES...]: a fresh folder with app\tool.exe, a runtime home
# jre\ holding the double, and a configuration that runs app.Main.
app() {
  name="$1"
  shift
  app="$work/$name/app"
  home="$work/$name/jre"
  mkdir -p "$app" "$home/bin/client"
  cp "$launcher" "$app/tool.exe"
  cp "$double" "$home/bin/client/jvm.dll"
  {
    printf '[Java Runtime Environment]\r\nJRE Path=%s\r\nMain Class=app.Main\r\n' "$(win "$home")"
    printf '%s\r\n' "$@"
    printf '[Class Path]\r\nClass Path=app.jar\r\n'
  } >"$app/tool.ini"
  printf 'classes=app/Main\n' >"$work/$name/script"
}

# launch [ARGS...]: one start under a time limit.
launch() { double_launch -- "$@"; }

show_details() {
  echo "  exit=$status"
  echo "  stdout: ${out:0:1500}"
  echo "  stderr: ${err:0:1500}"
  echo "  vm log: ${log:0:1500}"
}

missing_main="Error: Main class was not specified in INI file. "

app empty
: >"$app/tool.ini"
launch
check "an empty configuration file: message 210 and the keys it lacks" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $(win "$app")\\tool.ini gives none of \"Main Class\", \"Main Jar\" and \"Main Module\" in section [Java Runtime Environment]. "'

app junk
head -c 1000000 /dev/urandom >"$app/tool.ini"
launch
check "a configuration file of binary junk: message 210 and the keys it lacks" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $(win "$app")\\tool.ini gives none of \"Main Class\", \"Main Jar\" and \"Main Module\" in section [Java Runtime Environment]. "'

app big
{ head -c 10000000 /dev/zero | tr '\0' 'x' | fold -w 100 | sed 's/^/; /; s/$/\r/'; cat "$app/tool.ini"; } >"$app/big.ini"
mv "$app/big.ini" "$app/tool.ini"
launch
check "a configuration file of 10 MB with the keys at its end runs" '[ $status -eq 0 ] &&
  has "$log" "main of app/Main argc=0"'

app nul_section
{ printf '[Java\0Runtime]\r\nMain Class=app.Nothing\r\n'; cat "$app/tool.ini"; } >"$app/nul.ini"
mv "$app/nul.ini" "$app/tool.ini"
launch
check "a section name with a NUL is a section of its own" '[ $status -eq 0 ] && has "$log" "main of app/Main argc=0"'

app utf16
iconv -f UTF-8 -t UTF-16LE "$app/tool.ini" | { printf '\xff\xfe'; cat; } >"$app/utf16.ini"
mv "$app/utf16.ini" "$app/tool.ini"
launch
check "a UTF-16 configuration file with its byte order mark runs" '[ $status -eq 0 ] && has "$log" "main of app/Main argc=0"'

app config_folder
rm "$app/tool.ini"
mkdir "$app/tool.ini"
launch
check "a configuration file that is a folder: message 210, then the file named" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $(win "$app")\\tool.ini is not a regular file. "'

# Files that give no values: message 210 alone would send the user looking
# for a mistake in a file that is not there, or not read.
app config_missing
rm "$app/tool.ini"
launch
check "no configuration file: message 210, then the file it looked for" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $(win "$app")\\tool.ini does not exist. "'
app config_huge
truncate -s 65M "$app/tool.ini"
launch
check "a configuration file of 65 MB: message 210, then the file and the limit" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" \
    "Error: The configuration file $(win "$app")\\tool.ini is larger than 64 MB and is not read. "'

# ExpandEnvironmentStringsA crashed on texts of 32 767 to 65 535 characters
# and cut longer ones to their length modulo 65 536.
for length in 40000 70000; do
  value="$(head -c "$length" /dev/zero | tr '\0' 'v')"
  app "long_$length" "Virtual Machine Parameters=-Dlong=$value %QV_JVM_HOME%"
  launch
  check "a VM parameter of $length characters reaches the VM whole" '[ $status -eq 0 ] &&
    has "$log" "option=-Dlong=$value" && has "$log" "option=$(win "$home")"'
done

long_path="app.jar$(for i in $(seq 1 2000); do printf ';C:\\nonexistent\\folder-%05d' "$i"; done)"
app long_class_path
sed -i "s|^Class Path=.*|Class Path=${long_path//\\/\\\\}\r|" "$app/tool.ini"
launch
check "a class path of ${#long_path} characters reaches the VM whole" '[ $status -eq 0 ] &&
  has "$log" "option=-Djava.class.path=$long_path"'

# Path takes at most 32 767 characters: a System Path that would make it
# longer is said so, and the start goes on with the Path it inherited.
app long_system_path "System Path=C:\\$(head -c 33000 /dev/zero | tr '\0' 's')"
launch
check "a System Path too long for the environment: message 276, the program runs" '[ $status -eq 0 ] &&
  grep -q "^Error: The environment variable Path cannot take the [0-9]* characters it was to be given. $" <<<"$out" &&
  has "$log" "main of app/Main argc=0" && ! grep -q "^env Path=C:.sss" <<<"$log"'

dots="app$(head -c 10000 /dev/zero | tr '\0' '.')Main"
app dots
sed -i "s|^Main Class=.*|Main Class=$dots\r|" "$app/tool.ini"
launch
check "a main class of 10 000 dots: message 215, no crash" '[ $status -eq 255 ] &&
  grep -q "^Error: Could not find the main class app/" <<<"$out"'

# A Windows command line holds at most 32 767 characters.
app many_args
mapfile -t many < <(for i in $(seq 1 15000); do echo a; done)
launch "${many[@]}"
check "15 000 arguments (a full command line) reach main" '[ $status -eq 0 ] &&
  has "$log" "main of app/Main argc=15000"'

long_arg="$(head -c 32000 /dev/zero | tr '\0' 'w')"
app long_arg
launch "$long_arg"
check "an argument of 32 000 characters reaches main whole" '[ $status -eq 0 ] && has "$log" "arg[0]=$long_arg"'

app foreign_chars
launch "日本" "ü"
check "arguments outside the legacy ANSI code page reach main as their characters" '[ $status -eq 0 ] &&
  has "$log" "main of app/Main argc=2" && has "$log" "argtext[0]=\\u65e5\\u672c" &&
  has "$log" "argtext[1]=\\u00fc"'

app output_is_config
printf '[Application]\r\nOutput File=.\\tool.ini\r\n' >>"$app/tool.ini"
before="$(md5sum <"$app/tool.ini")"
launch
check "an Output File that is the configuration file is refused; the file stays" '[ $status -eq 0 ] &&
  has "$out" "Error: \"Output File\" names the launcher'"'"'s configuration file; the stream is not redirected. " &&
  [ "$(md5sum <"$app/tool.ini")" = "$before" ] && ! grep -q "^System.setOut" <<<"$log"'

app output_folder
mkdir "$app/logs"
printf '[Application]\r\nOutput File=logs\r\n' >>"$app/tool.ini"
launch
check "an Output File naming a folder: the VM says so, the program runs" '[ $status -eq 0 ] &&
  has "$log" "main of app/Main argc=0" && grep -q "FileNotFoundException" <<<"$err"'

app lib_folder
rm "$home/bin/client/jvm.dll"
mkdir "$home/bin/client/jvm.dll"
launch
check "a jvm.dll that is a folder: message 222" '[ $status -eq 255 ] &&
  grep -q "^Error: Failed to load Java VM library: $(win "$home" | sed "s/\\\\/\\\\\\\\/g")\\\\bin\\\\client\\\\jvm.dll (errno = [0-9]*)\.$" <<<"$out"'

app lib_x86
{ printf 'MZ'; head -c 58 /dev/zero; printf '\x40\x00\x00\x00PE\x00\x00\x4c\x01'; head -c 200 /dev/zero; } \
  >"$home/bin/client/jvm.dll"
launch
check "a jvm.dll for another processor: message 222, then named as such" '[ $status -eq 255 ] &&
  has "$out" "Error: The Java VM library $(win "$home")\\bin\\client\\jvm.dll is built for another processor. "'

# A per-user product folder that is a file: the per-user copy is not there.
app per_user_file "[Product Information]" "Product Name=HostileProduct" "Product Code=C" \
  "[Java Runtime Environment]"
appdata="$work/per_user_file/appdata"
mkdir -p "$appdata"
: >"$appdata/HostileProduct"
(cd "$app" && APPDATA="$(win "$appdata")" JVM_DOUBLE_LOG="$(win "$work/$name/vm.log")" \
  JVM_DOUBLE_SCRIPT="$(win "$work/$name/script")" \
  timeout -k 5 300 "${runner[@]}" "$app/tool.exe" >"$app/.out" 2>"$app/.err" </dev/null)
status=$?
log="$(cat "$work/$name/vm.log")"
out="$(tr -d '\r' <"$app/.out")"
check "a per-user product folder that is a file: the launcher's own JRE Path is used" '[ $status -eq 0 ] &&
  has "$log" "main of app/Main argc=0"'

finish
