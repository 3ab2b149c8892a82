#!/usr/bin/env bash
# The windowed launcher (launcherw.exe) under wine64 on an X server of the
# test's own: each error the console launcher prints shows in a message box
# with the same text, in the user's language, and the start ends with the
# console launcher's exit code; the Java program's output reaches the
# console the launcher was started from, the configured files, or nowhere.
# Pictures of the box in English and German are left in SHOTS.
#   windows_windowed_test.sh WINDOWED CONSOLE DRIVER HOST DOUBLE SHOTS RUNNER...
# DRIVER is tests/ui/windows/dialog_driver.cpp built, HOST
# tests/e2e/native/console_host.c; DOUBLE the VM double; RUNNER runs a
# Windows program here.
set -u
windowed="$1" console="$2" driver="$3" host="$4" double="$5" shots="$6"
shift 6
runner=("$@")
. "$(dirname "$0")/lib.sh"
to_png="$(dirname "$0")/../ui/bmp_to_png.py"
export LC_ALL=C.UTF-8
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server"; exit 1; }
mkdir -p "$shots"
# The driver's windows on a desktop of this run's own, not on the one the
# dialog tests use with another X server.
export DIALOG_DRIVER_DESKTOP="LauncherWindowedTests$$"

app="$work/app"
home="$work/jre"
mkdir -p "$app" "$home/bin/client"
cp "$windowed" "$app/tool.exe"
cp "$console" "$app/console.exe"
cp "$double" "$home/bin/client/jvm.dll"

# configure INI_TEXT: tool.ini (and console.ini, the same) hold INI_TEXT;
# an empty one removes both.
configure() {
  rm -f "$app/tool.ini" "$app/console.ini"
  if [ -n "$1" ]; then
    printf '%s\n' "$1" >"$app/tool.ini"
    cp "$app/tool.ini" "$app/console.ini"
  fi
}
runtime="$(printf '[Java Runtime Environment]\nJRE Path=%s\n' "$(win "$home")")"
printf 'classes=app/Main\nmain=return\n' >"$work/script"
export JVM_DOUBLE_LOG="$(win "$work/vm.log")" JVM_DOUBLE_SCRIPT="$(win "$work/script")"

# boxed LOCALE [VAR=VALUE...] -- STEP...: the driver starts the windowed
# launcher with standard output and error in files, waits for its box,
# reads the box's text, does STEP... and presses OK. Sets $box (the text,
# in UTF-8), $status, $driver_status and $stdout.
boxed() {
  local locale="$1"
  shift
  local variables=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do variables+=("$1"); shift; done
  shift
  : >"$work/vm.log"
  (cd "$app" && env LC_ALL="$locale" "${variables[@]}" timeout 300 "${runner[@]}" "$driver" \
    launch "$(win "$work/stdout")" "$(win "$work/stderr")" "$(win "$app/tool.exe")" \
    wait tool text 65535 "$@" press 1 gone exit >"$work/driven")
  driver_status=$?
  local driven
  driven="$(tr -d '\r' <"$work/driven" | iconv -f CP1252 -t UTF-8)"
  # The text runs from the step's line to the driver's next report.
  box="$(awk '/^text 65535: /{ sub(/^text 65535: /, ""); on = 1 } /^(exit|step failed): /{ on = 0 } on' \
    <<<"$driven")"
  status="$(sed -n 's/^exit: //p' <<<"$driven")"
  [ -n "$status" ] && status=$((status & 255))
  stdout="$(tr -d '\r' <"$work/stdout")"
}

# console_says LOCALE [VAR=VALUE...]: what the console launcher prints for the
# same configuration, without the frame: $said, and $said_status.
console_says() {
  local locale="$1"
  shift
  local printed
  printed="$(cd "$app" && env LC_ALL="$locale" "$@" timeout 300 "${runner[@]}" "$app/console.exe" \
    2>/dev/null </dev/null; echo "exit: $?")"
  said_status="$(sed -n 's/^exit: //p' <<<"$printed")"
  printed="$(sed '/^exit: /d' <<<"$printed" | tr -d '\r')"
  # The console launcher reads console.ini, which its texts may name.
  said="$(error_text <<<"$printed" | sed 's/console\.ini/tool.ini/g')"
}

# The "Error: <text> " frames a launcher printed, as one box shows them: an
# error and the line that says why, a blank line between.
error_text() {
  sed -n 's/^Error: //p' | sed 's/ $//' | awk 'NR > 1 { printf "\n\n" } { printf "%s", $0 }'
}

show_details() {
  echo "  console: ${hosted:-}"
  echo "  box: $box"
  echo "  exit=$status driver=$driver_status"
  echo "  stdout: ${stdout:0:500}"
  echo "  console launcher: $said (exit $said_status)"
  echo "  vm log: $(head -c 1000 "$work/vm.log")"
}

# Each row: a name, the locale, the name of the variable that holds the
# configuration (none: no file), an environment variable (or -), and the
# exit code both launchers end with. The console launcher's own tests fix
# its texts; here the box must say the same.
none=""
empty_main="$(printf '[Java Runtime Environment]\nMain Class=\n')"
no_class_path="$(printf '%s\nMain Class=app.Main\n' "$runtime")"
missing_main="$(printf '%s\nMain Class=app.Missing\n[Class Path]\nClass Path=app.jar\n' "$runtime")"
not_a_dll="$(printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=app.Main\n[Class Path]\nClass Path=app.jar\n' "$(win "$work/broken")")"
mkdir -p "$work/broken/bin/client"
: >"$work/broken/bin/client/jvm.dll"
good="$(printf '%s\nMain Class=app.Main\n[Class Path]\nClass Path=app.jar\n' "$runtime")"
rows=(
  "no-configuration|C.UTF-8|none|-|255"
  "no-configuration-de|de_DE.UTF-8|none|-|255"
  "no-configuration-es|es_ES.UTF-8|none|-|255"
  "empty-main-class|C.UTF-8|empty_main|-|255"
  "missing-main-class|C.UTF-8|missing_main|-|255"
  "not-a-dll|C.UTF-8|not_a_dll|-|255"
  "unmatched-quote|C.UTF-8|good|JDK_JAVA_OPTIONS=\"-Xmx1g|255"
  "no-class-path-goes-on|C.UTF-8|no_class_path|-|0"
)
for row in "${rows[@]}"; do
  IFS='|' read -r row_name locale ini variable code <<<"$row"
  configure "${!ini}"
  variables=()
  [ "$variable" != "-" ] && variables=("$variable")
  console_says "$locale" "${variables[@]}"
  steps=()
  case "$row_name" in
    no-configuration) steps=(shot "$(win "$work/windowed_error_en.bmp")") ;;
    no-configuration-de) steps=(shot "$(win "$work/windowed_error_de.bmp")") ;;
  esac
  boxed "$locale" "${variables[@]}" -- "${steps[@]}"
  check "$row_name: the box says what the console launcher prints, and the start ends with $code" \
    '[ -n "$said" ] && [ "$box" = "$said" ] && [ "$status" = "$code" ] && [ "$said_status" = "$code" ] &&
    [ $driver_status -eq 0 ] && [ "$(error_text <<<"$stdout")" = "$said" ]'
done
# The rows' texts as the console launcher's tests know them, so that two
# launchers that both went wrong cannot pass together.
configure ""
boxed C.UTF-8 -- 
check "the box's English text is message 210, then the file it looked for, in one box" \
  '[ "$(head -1 <<<"$box")" = "Main class was not specified in INI file." ] &&
   [ "$(sed -n 2p <<<"$box")" = "" ] && grep -q "tool.ini" <<<"$(sed -n 3p <<<"$box")"'
boxed de_DE.UTF-8 --
check "the box's German text is message 210 in German" \
  '[ "$(head -1 <<<"$box")" = "Main class in der INI-Datei nicht spezifiziert." ]'

# Where the Java program's output goes.
configure "$good"
: >"$work/vm.log"
(cd "$app" && timeout 300 "${runner[@]}" "$host" "$(win "$work/hosted")" with-console "$(win "$app/tool.exe")")
host_status=$?
hosted="$(tr -d '\r' <"$work/hosted" 2>/dev/null)"
check "started from a console: System.out and System.err are written there, exit 0" \
  '[ $host_status -eq 0 ] && has "$hosted" "main runs" && has "$hosted" "to System.err" &&
  has "$hosted" "exit: 0"'

configure "$(printf '%s\n[Application]\nOutput File=out.log\nError File=err.log\n' "$good")"
(cd "$app" && timeout 300 "${runner[@]}" "$host" "$(win "$work/hosted")" without-console "$(win "$app/tool.exe")")
host_status=$?
hosted="$(tr -d '\r' <"$work/hosted" 2>/dev/null)"
check "started without a console, with Output File and Error File: the program's lines in the files" \
  '[ $host_status -eq 0 ] && has "$hosted" "exit: 0" &&
  [ "$(tr -d "\r" <"$app/out.log")" = "main runs" ] && [ "$(tr -d "\r" <"$app/err.log")" = "to System.err" ]'

configure "$good"
rm -f "$app/out.log" "$app/err.log"
: >"$work/vm.log"
(cd "$app" && timeout 300 "${runner[@]}" "$host" "$(win "$work/hosted")" without-console "$(win "$app/tool.exe")")
host_status=$?
hosted="$(tr -d '\r' <"$work/hosted" 2>/dev/null)"
check "started without a console or files: the program runs and its output is dropped" \
  '[ $host_status -eq 0 ] && has "$hosted" "exit: 0" && grep -q "^main of app/Main" "$work/vm.log" &&
  [ ! -e "$app/out.log" ]'

for bmp in "$work"/*.bmp; do
  [ -e "$bmp" ] || continue
  python3 "$to_png" "$bmp" "$shots/$(basename "$bmp" .bmp).png" && rm -f "$bmp"
done
check "a picture of the box in English and German" \
  '[ -s "$shots/windowed_error_en.png" ] && [ -s "$shots/windowed_error_de.png" ]'
finish
