#!/usr/bin/env bash
# Any folder, any user name, any argument: the Windows launcher under wine64
# (which grants the UTF-8 process code page the launcher asks for) with the
# VM double, whose log shows texts as characters (\uXXXX), not as bytes that
# might happen to round-trip.
#   windows_unicode_test.sh LAUNCHER DOUBLE RUNNER...
set -u
launcher="$1" double="$2"
shift 2
runner=("$@")
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# Latin, CJK and Cyrillic in one folder name, and its \u form.
folder_name="Ünï-日本-Жук"
folder_text='\u00dcn\u00ef-\u65e5\u672c-\u0416\u0443\u043a'

# layout NAME [FOLDER]: $root/NAME/FOLDER/ (the three scripts' name unless
# given) with app\tool.exe and jre\ holding the double; the script that the
# double reads.
layout() {
  name="$1"
  root="$work/$name/${2:-$folder_name}"
  app="$root/app"
  home="$root/jre"
  mkdir -p "$app/lib" "$app/logs" "$home/bin/client"
  cp "$launcher" "$app/tool.exe"
  cp "$double" "$home/bin/client/jvm.dll"
  printf 'classes=app/Main\n' >"$work/$name/script"
}

# launch [VAR=VALUE...] -- [ARGS...]: one start from the app folder.
launch() { double_launch "$@"; }

# Wine sets APPDATA from the user's volatile environment in its registry,
# whatever the process was given; the tests name their folder there and put
# the prefix's own back at the end.
original_appdata="$("${runner[@]}" reg query 'HKCU\Volatile Environment' /v APPDATA 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *APPDATA *REG_SZ *//p')"
use_appdata() {
  "${runner[@]}" reg add 'HKCU\Volatile Environment' /v APPDATA /d "$1" /f >/dev/null
}
at_exit() { [ -n "$original_appdata" ] && use_appdata "$original_appdata"; }

show_details() {
  echo "  exit=$status"
  echo "  stdout: ${out:0:1000}"
  echo "  stderr: ${err:0:1000}"
  echo "  vm log: ${log:0:2000}"
}

# --- A folder, a class path, an output file and arguments in three scripts

layout scripts
printf '[Java Runtime Environment]\r\nJRE Path=%s\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=lib\\Ĵàr-日本.jar;app.jar\r\n[Application]\r\nOutput File=logs\\出力-Ж.log\r\n' \
  "$(win "$home")" >"$app/tool.ini"
launch -- "Ж日ü" "plain"
check "a folder, class path and arguments in three scripts reach the VM as their characters" '
  [ $status -eq 0 ] &&
  has "$log" "optiontext=-Djava.class.path=lib\\\\u0134\\u00e0r-\\u65e5\\u672c.jar;app.jar" &&
  has "$log" "argtext[0]=\\u0416\\u65e5\\u00fc" && has "$log" "argtext[1]=plain"'
check "the Output File below that folder is the file it names" '[ $status -eq 0 ] &&
  [ "$(tr -d "\r" <"$app/logs/出力-Ж.log")" = "main runs" ] && [ -z "$out" ]'

# --- A Main-Class beyond ASCII, read from a main jar's manifest

# The manifest's text comes back from the Java side and goes to it again as
# the class's name: both ways must take the same character set, or a
# runtime before Java 18, whose default character set follows the user's
# locale rather than the UTF-8 process code page, loses the characters.
layout manifest
printf '[Java Runtime Environment]\r\nJRE Path=%s\r\nMain Jar=main.jar\r\n' "$(win "$home")" >"$app/tool.ini"
touch "$app/main.jar"
printf 'classes=app/Жук日\nmain_jar_main_class=app.Жук日\n' >"$work/manifest/script"
launch --
check "a Main-Class \"app.Жук日\" in the manifest names the class that runs" '[ $status -eq 0 ] &&
  has "$log" "FindClass app/\\xd0\\x96\\xd1\\x83\\xd0\\xba\\xe6\\x97\\xa5" &&
  grep -q "^main of app/\\\\xd0\\\\x96\\\\xd1\\\\x83\\\\xd0\\\\xba\\\\xe6\\\\x97\\\\xa5 argc=0" <<<"$log"'

# --- A user whose application-data folder is named in those scripts

layout appdata
appdata="$work/appdata/$folder_name/Roaming"
mkdir -p "$appdata/Prod/C"
printf '[Java Runtime Environment]\r\nJRE Path=%s\r\n' "$(win "$home")" >"$appdata/Prod/C/tool.ini"
printf '[Java Runtime Environment]\r\nJRE Path=C:\\nowhere\r\nMain Class=app.Main\r\n[Product Information]\r\nProduct Name=Prod\r\nProduct Code=C\r\n[Class Path]\r\nClass Path=app.jar\r\n' \
  >"$app/tool.ini"
use_appdata "$(win "$appdata")"
launch --
check "the per-user file below an application-data folder in three scripts is used" '[ $status -eq 0 ] &&
  has "$log" "main of app/Main argc=0"'

# --- The same configuration in Windows-1252, UTF-8 and UTF-16: one meaning

for encoding in windows-1252 utf-8 utf-16; do
  layout "encoded_$encoding"
  appdata="$work/encoded_$encoding/appdata"
  mkdir -p "$appdata/Müller/C"
  printf '[Java Runtime Environment]\r\nJRE Path=%s\r\n' "$(win "$home")" >"$appdata/Müller/C/tool.ini"
  printf '[Java Runtime Environment]\r\nJRE Path=C:\\nowhere\r\nMain Class=app.Main\r\n[Product Information]\r\nProduct Name=Müller\r\nProduct Code=C\r\n[Class Path]\r\nClass Path=Müller.jar\r\n' |
    iconv -f UTF-8 -t "$encoding" >"$app/tool.ini"
  use_appdata "$(win "$appdata")"
  launch --
  check "a $encoding configuration with \"ü\": the per-user folder Müller and the class path Müller.jar" '
    [ $status -eq 0 ] && has "$log" "optiontext=-Djava.class.path=M\\u00fcller.jar"'
done

# A write-back keeps the file's encoding: the legacy file stays Windows-1252.
layout write_back
printf '[Java Runtime Environment]\r\nMain Class=app.Main\r\n[Product Information]\r\nProduct Name=Müller\r\n' |
  iconv -f UTF-8 -t windows-1252 >"$app/tool.ini"
before="$(od -An -tx1 "$app/tool.ini" | tr -d ' \n')"
check "a legacy file holds its ü as the one byte fc" '[ "${before/fc/}" != "$before" ]'

# --- Messages in three languages, on a UTF-8 console, a legacy one, and a pipe

# A plain folder name: wine in a Latin-1 locale cannot reach a UTF-8 one.
layout messages plain
printf '[Java Runtime Environment]\r\nJRE Path=%s\r\nMain Class=app.Main\r\n[Class Path]\r\nClass Path=app.jar\r\n' \
  "$(win "$home")" >"$app/tool.ini"
printf 'classes=app/Main\ncreate_result=-6\n' >"$work/$name/script"
# console LOCALE EXPECTED: the launcher on a terminal (wine's console) in
# LOCALE; the terminal shows EXPECTED, bytes in the locale's encoding.
console() {
  (cd "$app" && python3 "$(dirname "$0")/pty_session.py" "$work/transcript" -- \
    env LC_ALL="$1" JVM_DOUBLE_LOG="$(win "$work/$name/vm.log")" \
    JVM_DOUBLE_SCRIPT="$(win "$work/$name/script")" "${runner[@]}" "$app/tool.exe" >/dev/null 2>&1)
  status=$?
  out="$(tr -d '\r' <"$work/transcript")"
  grep -qF -- "$2" <<<"$out"
}
console de_DE.UTF-8 "Reason: $(printf 'ung\xc3\xbcltige') Argumente."
verdict "German on a UTF-8 console: \"ungültige\" as UTF-8"
console es_ES.UTF-8 "Error: $(printf 'Excepci\xc3\xb3n de JNI: no cre\xc3\xb3') el Java VM"
verdict "Spanish on a UTF-8 console: \"Excepción\" as UTF-8"
console de_DE.ISO-8859-1 "Reason: $(printf 'ung\xfcltige') Argumente."
verdict "German on a Latin-1 console: \"ungültige\" as Latin-1"
console C.UTF-8 "Reason: invalid arguments."
verdict "English on a UTF-8 console"
(cd "$app" && env LC_ALL=de_DE.UTF-8 JVM_DOUBLE_SCRIPT="$(win "$work/$name/script")" \
  "${runner[@]}" "$app/tool.exe" >"$work/piped" 2>&1 </dev/null)
grep -qF "Reason: $(printf 'ung\xc3\xbcltige') Argumente." "$work/piped"
verdict "German into a pipe: the process's own UTF-8"

finish
