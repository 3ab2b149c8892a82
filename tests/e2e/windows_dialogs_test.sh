#!/usr/bin/env bash
# The Windows launcher's dialogs under wine64 on an X server of the test's
# own: the missing-runtime dialog (message, OK only for a fitting folder
# picked in the real folder browser, the write-back of "JRE Path", Cancel,
# Escape and the close box) and the failure check's dialog (Ignore, Stop).
# Pictures of each dialog in each language, and of the failure check's
# dialog in a branded copy, are left in SHOTS as PNG files.
#   windows_dialogs_test.sh LAUNCHER DRIVER DOUBLE BRAND ICON SHOTS PREFIX RUNNER...
# DRIVER is tests/ui/windows/dialog_driver.cpp built; DOUBLE the VM double;
# BRAND the branding tool (a Windows program) and ICON the icon it gives the
# branded copy; PREFIX the test run's wine prefix; RUNNER runs a Windows
# program here.
set -u
launcher="$1" driver="$2" double="$3" brand="$4" icon="$5" shots="$6" prefix="$7"
shift 7
runner=("$@")
. "$(dirname "$0")/lib.sh"
to_png="$(dirname "$0")/../ui/bmp_to_png.py"
export LC_ALL=C.UTF-8
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server"; exit 1; }
mkdir -p "$shots"

# Without a window manager, wine draws the captions itself only when told.
"${runner[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

# The folder browser is pointed at folders on the prefix's drive C:.
product="Dialog Test $$"
drive_c="$prefix/drive_c/launcher-dialogs-$$"
at_exit() {
  rm -rf "$drive_c"
  find "$prefix/drive_c/users" -maxdepth 4 -name "$product" -exec rm -rf {} + 2>/dev/null
}
mkdir -p "$drive_c/jre/bin/client" "$drive_c/empty"
cp "$double" "$drive_c/jre/bin/client/jvm.dll"
jre="C:\\launcher-dialogs-$$\\jre"
empty="C:\\launcher-dialogs-$$\\empty"
app="$work/app"
mkdir -p "$app"
cp "$launcher" "$app/tool.exe"
printf 'classes=app/Main\nmain=return\n' >"$work/script"

# configure [INI_LINES]: the application's configuration.
configure() {
  printf '[Java Runtime Environment]\nMain Class=app.Main\n%s\n' "${1:-}" >"$app/tool.ini"
  printf '[Product Information]\nProduct Name=%s\nProduct Code={7}\n' "$product" >>"$app/tool.ini"
  printf '[Class Path]\nClass Path=app.jar\n' >>"$app/tool.ini"
}

per_user() {
  find "$prefix/drive_c/users" -path "*/$product/{7}/tool.ini" 2>/dev/null | head -1
}

# session [LC_ALL=...] STEP...: the driver starts the launcher, does the
# steps and waits for the launcher's end. Sets $status (the launcher's exit
# code as a shell sees it), $driven (what the driver printed, in UTF-8),
# $driver_status, $err and $log.
session() {
  local locale=C.UTF-8
  if [[ "$1" == LC_ALL=* ]]; then
    locale="${1#LC_ALL=}"
    shift
  fi
  : >"$work/vm.log"
  (cd "$app" && env LC_ALL="$locale" JVM_DOUBLE_LOG="$(win "$work/vm.log")" \
    JVM_DOUBLE_SCRIPT="$(win "$work/script")" timeout 300 "${runner[@]}" "$driver" \
    launch "$(win "$work/stdout")" "$(win "$work/stderr")" "$(win "$app/tool.exe")" "$@" exit \
    >"$work/driven")
  driver_status=$?
  driven="$(tr -d '\r' <"$work/driven" | iconv -f CP1252 -t UTF-8)"
  status="$(sed -n 's/^exit: //p' <<<"$driven")"
  [ -n "$status" ] && status=$((status & 255))
  err="$(tr -d '\r' <"$work/stderr")"
  log="$(cat "$work/vm.log")"
}

# picture NAME: the driver step that leaves SHOTS/NAME.png.
picture() { printf 'shot\n%s\n' "$(win "$work/$1.bmp")"; }
convert_pictures() {
  local bmp
  for bmp in "$work"/*.bmp; do
    [ -e "$bmp" ] || continue
    python3 "$to_png" "$bmp" "$shots/$(basename "$bmp" .bmp).png" && rm -f "$bmp"
  done
}

show_details() {
  echo "  exit=$status driver=$driver_status"
  echo "  driver: ${driven:0:2000}"
  echo "  stderr: ${err:0:1000}"
  echo "  vm log: ${log:0:1000}"
}

found='The Java Runtime Environment (JRE) was not found. Please  download and install a JRE'

# The message for several version windows and JVM types, and the three ways
# of saying no, none of which writes anything.
configure 'Minimum Version=1.5'
session wait "JRE Not Found" text 203 text 205 enabled 1 placement press 2 gone
check "minimum 1.5: message, address, OK disabled, centred on the screen; Cancel ends with -1" '[ "$status" = 255 ] &&
  has "$driven" "placement: centred" &&
  has "$driven" "text 203: $found (minimum version 1.5) from:" &&
  has "$driven" "text 205: https://www.java.com/download/" && has "$driven" "enabled 1: no"'

# The keyboard reaches every control that takes input: Tab walks from the
# first to the link.
configure 'Minimum Version=1.5'
session wait "JRE Not Found" focus type 9 focus type 9 focus type 9 focus type 9 focus press 2 gone
check "Tab reaches the download link" '[ $driver_status -eq 0 ] && has "$driven" "focus: 205"'

configure 'JVM Type=server'
session wait "JRE Not Found" text 203 browse "$jre" enabled 1 key 13 key 27 gone
check "server VM, any version: a folder without one leaves OK disabled, Enter does nothing, Escape cancels" \
  '[ "$status" -eq 255 ] && [ $driver_status -eq 0 ] &&
  has "$driven" "text 203: $found with a server JVM (latest version) from:" && has "$driven" "enabled 1: no"'

configure $'Minimum Version=1.5.0_10\nMaximum Version=1.6\nJVM Type=favor_server'
session wait "JRE Not Found" text 203 close gone
check "a window of versions, FavorServer: the plain wording; the close box cancels" '[ "$status" -eq 255 ] &&
  has "$driven" "text 203: $found (version between 1.5.0.10 and 1.6) from:"'
check "saying no writes nothing" '[ -z "$(per_user)" ]'

# A wrong folder, then a fitting one: OK follows the pick, and OK remembers
# the folder per user and starts the program on the picked runtime.
configure 'Minimum Version=1.6'
session wait "JRE Not Found" browse "$empty" text 201 enabled 1 browse "$jre" text 201 enabled 1 \
  $(picture missing_runtime_en) press 1 gone
check "the folder browser's pick decides whether OK can be pressed" '[ $driver_status -eq 0 ] &&
  in_order "$driven" "text 201: $empty" "enabled 1: no" "text 201: $jre" "enabled 1: yes"'
check "OK: the program runs on the picked runtime, exit 0" '[ "$status" -eq 0 ] &&
  grep -q "^main of app/Main argc=0" <<<"$log"'
written="$(per_user)"
check "OK: \"JRE Path\" with its trailing backslash in the per-user file" '[ -n "$written" ] &&
  lines_are "$(tr -d "\r" <"$written")" "[Java Runtime Environment]" "JRE Path=$jre\\"'
# The next starts must not find the remembered runtime.
rm -f "$written"

session LC_ALL=de_DE.UTF-8 wait "JRE nicht gefunden" text 203 $(picture missing_runtime_de) press 2 gone
check "German dialog" '[ "$status" -eq 255 ] &&
  has "$driven" "text 203: Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und installieren Sie eine JRE (minimum Version 1.6) von:"'
session LC_ALL=es_ES.UTF-8 wait "JRE No encontrado" text 203 $(picture missing_runtime_es) press 2 gone
check "Spanish dialog" '[ "$status" -eq 255 ] &&
  has "$driven" "text 203: El ambiente runtime de Java (JRE) no fue encontrado. Descargue e instale por favor un JRE (versión mínima 1.6) de:"'

# The failure check: main throws, and the dialog shows the captured trace.
configure "$(printf 'JRE Path=%s\n[Application]\nFailure Check=Yes' "$jre")"
printf 'classes=app/Main\nmain=throw\n' >"$work/script"
session wait "Java Exception" text 208 $(picture java_exception_en) press 1 gone
check "an uncaught exception: the trace in the dialog; Ignore goes on with 0" '[ "$status" -eq 0 ] &&
  has "$driven" "text 208: java.lang.IllegalStateException: thrown by main" &&
  ! grep -q "System.exit" <<<"$log"'
session wait "Java Exception" press 2 gone
check "Stop ends the application through System.exit(-1)" '[ "$status" -eq 255 ] &&
  grep -q "System.exit(-1)" <<<"$log"'
session wait "Java Exception" size 208 size 1 resize 700 600 size 208 size 1 resize 100 100 size 208 \
  close gone
check "the close box keeps the application going, as Ignore does" '[ "$status" -eq 0 ] &&
  ! grep -q "System.exit" <<<"$log"'
read -r -a sizes <<<"$(sed -n 's/^size [0-9]*: //p' <<<"$driven" | tr '\n' ' ')"
check "the trace grows with the dialog, the buttons keep their size, the template's size is the least" \
  '[ ${#sizes[@]} -eq 10 ] && [ ${sizes[4]} -gt ${sizes[0]} ] && [ ${sizes[5]} -gt ${sizes[1]} ] &&
  [ ${sizes[6]} -eq ${sizes[2]} ] && [ ${sizes[7]} -eq ${sizes[3]} ] &&
  [ ${sizes[8]} -eq ${sizes[0]} ] && [ ${sizes[9]} -eq ${sizes[1]} ]'
session wait "Java Exception" type 27 gone
check "Escape keeps the application going, as Ignore does" '[ "$status" -eq 0 ] &&
  ! grep -q "System.exit" <<<"$log"'
session LC_ALL=de_DE.UTF-8 wait "Java Exception" $(picture java_exception_de) press 1 gone
check "German exception dialog" '[ "$status" -eq 0 ] && [ $driver_status -eq 0 ]'
session LC_ALL=es_ES.UTF-8 wait "Java Exception" $(picture java_exception_es) press 1 gone
check "Spanish exception dialog" '[ "$status" -eq 0 ] && [ $driver_status -eq 0 ]'

# A branded copy's dialog shows the copy's own icon in its caption. The copy
# gets the given icon with its colours inverted, so that it differs from
# any icon the tested launcher carries already (a release build's tested
# launcher is itself a copy branded with the given icon).
python3 - "$icon" "$app/app.ico" <<'PYTHON'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
count, = struct.unpack_from("<H", data, 4)
for index in range(count):
    offset, = struct.unpack_from("<I", data, 6 + 16 * index + 12)
    if data[offset:offset + 4] == b"\x89PNG":
        sys.exit("a PNG image in " + sys.argv[1] + " cannot be inverted here")
    header, width, double_height = struct.unpack_from("<Iii", data, offset)
    pixels = offset + header
    for at in range(pixels, pixels + width * (double_height // 2) * 4):
        if (at - pixels) % 4 != 3:
            data[at] ^= 0xFF
open(sys.argv[2], "wb").write(bytes(data))
PYTHON
# The tool rebuilds only a file whose resources come last, as in a release
# build; this build's debugging sections follow them.
x86_64-w64-mingw32-strip "$app/tool.exe" 2>/dev/null
(cd "$app" && "${runner[@]}" "$brand" tool.exe --set-icon app.ico >/dev/null 2>&1)
branded=$?
check "the copy is branded" '[ $branded -eq 0 ] && ! cmp -s "$launcher" "$app/tool.exe"'
session wait "Java Exception" $(picture java_exception_branded) press 1 gone
# The caption's icon, at its left end, is the only part of the two pictures
# that branding changes; a dialog without an icon of its own shows the
# system's default in both.
caption_icon() {
  python3 - "$work/$1.bmp" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, = struct.unpack_from("<i", data, 18)
print(b"".join(data[offset + row * width * 4:offset + (row * width + 24) * 4] for row in range(24)).hex())
PYTHON
}
check "a branded copy: the failure check's dialog has the copy's icon in its caption" '[ "$status" -eq 0 ] &&
  [ "$(caption_icon java_exception_en)" != "$(caption_icon java_exception_branded)" ]'

# Nobody to ask: without an X server neither dialog waits for an answer.
configure 'Minimum Version=1.6'
(cd "$app" && env -u DISPLAY timeout 300 "${runner[@]}" "$app/tool.exe" >"$work/stdout" 2>"$work/stderr")
status=$?
err="$(tr -d '\r' <"$work/stderr")"
check "no display: the message and the address on standard error, exit -1" '[ "$status" -eq 255 ] &&
  has "$err" "$found (minimum version 1.6) from:" && has "$err" "https://www.java.com/download/"'

convert_pictures
check "a picture of each dialog in each language" '(for name in missing_runtime java_exception; do
  for language in en de es; do [ -s "$shots/${name}_$language.png" ] || exit 1; done; done) &&
  [ -s "$shots/java_exception_branded.png" ]'
finish
