#!/usr/bin/env bash
# The Linux launcher started from a desktop (a display, no terminal): the
# missing-runtime text with the download address and the choice of a runtime
# folder, every launcher error with its reason, and the failure check's
# question, in a dialog of the desktop's own tool. Fakes of zenity, kdialog
# and xmessage on PATH record their arguments and answer as told.
#   linux_desktop_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$work/no-runtimes" "$work/tools"
export QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes"

# tools NAME...: fakes of these tools, and only these, on PATH. Each writes
# its arguments, one per line, to $work/NAME.args, adds them to
# $work/NAME.log with a line "--" after them, and ends with the code in
# $work/answer (0 unless written). A line of $work/replies answers the call
# of its number instead: "CODE" or "CODE OUTPUT", the output written to
# standard output as a chosen folder is. The fakes run with nothing but
# themselves on PATH, so they use only the shell and grep, by full path.
tools() {
  rm -rf "$work/tools" "$work"/*.args "$work"/*.log "$work/answer" "$work/replies"
  mkdir -p "$work/tools"
  local tool
  for tool in "$@"; do
    cat >"$work/tools/$tool" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$work/$tool.args"
{ printf '%s\n' "\$@"; echo --; } >>"$work/$tool.log"
code=0
[ -f "$work/answer" ] && read -r code <"$work/answer"
call=\$(/bin/grep -c '^--\$' "$work/$tool.log")
line=0
while [ -f "$work/replies" ] && IFS= read -r reply; do
  line=\$((line + 1))
  [ "\$line" -eq "\$call" ] || continue
  code="\${reply%% *}"
  [ "\$code" != "\$reply" ] && printf '%s\n' "\${reply#* }"
  break
done <"$work/replies"
exit "\$code"
EOF
    chmod +x "$work/tools/$tool"
  done
}

# calls NAME: how many times the fake NAME ran since `tools` made it.
calls() {
  local count
  count="$(grep -c '^--$' "$work/$1.log" 2>/dev/null)"
  echo "${count:-0}"
}

# call_args NAME N: the arguments of the Nth run of the fake NAME.
call_args() { awk -v n="$2" '/^--$/ { calls++; next } calls == n - 1' "$work/$1.log" 2>/dev/null; }

app="$work/app"
mkdir -p "$app"
cp "$launcher" "$app/tool"
cp "$probe_jar" "$app/probe.jar"
configure() {
  printf '[Java Runtime Environment]\nMain Class=%s\nMinimum Version=1.6\n%s\n[Class Path]\nClass Path=probe.jar\n' \
    "$1" "${2:-}" >"$app/tool.ini"
}

# start [VAR=VALUE...]: one start from the desktop: standard input and
# output lead nowhere a user looks. Sets $status and $err.
start() {
  (cd "$app" && env PATH="$work/tools" "$@" /bin/sh -c 'exec ./tool' </dev/null >"$app/stdout" 2>"$app/stderr")
  status=$?
  err="$(cat "$app/stderr")"
}

show_details() {
  echo "  exit=$status"
  echo "  stderr: ${err:0:1500}"
  echo "  stdout: $(head -c 1500 "$app/stdout")"
  [ -n "${per_user:-}" ] && echo "  per-user file: $(cat "$per_user" 2>&1)"
  for args in "$work"/*.args; do [ -e "$args" ] && echo "  $(basename "$args"): $(cat "$args")"; done
}

message='The Java Runtime Environment (JRE) was not found. Please  download and install a JRE (minimum version 1.6) from:'
address='https://www.java.com/download/'

configure probe.Echo
tools zenity kdialog xmessage
echo 1 >"$work/answer"
start DISPLAY=:7
check "no runtime, a display, no terminal: zenity offers a runtime folder, with the address as a link; Cancel ends with -1" \
  '[ $status -eq 255 ] && lines_are "$(cat "$work/zenity.args")" --question --title=tool \
    "--text=$message" "<a href=\"$address\">$address</a>" "--ok-label=Choose a runtime folder…" \
    --cancel-label=Cancel && [ "$(calls zenity)" -eq 1 ] && lines_are "$err" "$message" "$address" &&
  [ ! -e "$work/kdialog.args" ]'

tools kdialog xmessage
echo 1 >"$work/answer"
start WAYLAND_DISPLAY=wayland-0
check "Wayland alone is a display; without zenity, kdialog offers the runtime folder" '[ $status -eq 255 ] &&
  lines_are "$(cat "$work/kdialog.args")" --title tool --yes-label "Choose a runtime folder…" \
    --no-label Cancel --warningyesno "$message" "$address"'

# The runtime folder chosen in the desktop's folder chooser: checked as the
# terminal's prompt checks it, a folder that does not fit named and the
# choice offered again, the one that fits used and remembered per user.
configure probe.Echo "$(printf '[Product Information]\nProduct Name=Probe App\nProduct Code={42}')"
per_user="$work/config/Probe App/{42}/tool.ini"
unfit="$work/a&b <c>"
mkdir -p "$unfit"
tools zenity
printf '0\n0 %s\n0\n0 %s\n' "$unfit" "$jdk" >"$work/replies"
start DISPLAY=:7 XDG_CONFIG_HOME="$work/config"
check "zenity: an unfit folder is named, markup-escaped, above the message; the JDK chosen next runs the program" \
  '[ $status -eq 0 ] && grep -q "^java.home=$jdk\$" "$app/stdout" && [ "$(calls zenity)" -eq 4 ] &&
  lines_are "$(call_args zenity 2)" --file-selection --directory "--title=Choose the Java runtime folder" &&
  lines_are "$(call_args zenity 3 | sed -n 3,5p)" \
    "--text=No fitting Java VM library was found in $work/a&amp;b &lt;c&gt;." "" "$message"'
check "and it is remembered in the per-user file, so the next start asks nothing" \
  'lines_are "$(cat "$per_user" 2>/dev/null)" "[Java Runtime Environment]" "JRE Path=$jdk/" &&
  tools zenity && start DISPLAY=:7 XDG_CONFIG_HOME="$work/config" && [ $status -eq 0 ] &&
  [ "$(calls zenity)" -eq 0 ]'
rm -rf "$work/config"
tools zenity
printf '0\n1\n' >"$work/replies"
start DISPLAY=:7 XDG_CONFIG_HOME="$work/config"
check "a cancelled folder chooser cancels, and nothing is remembered" \
  '[ $status -eq 255 ] && [ "$(calls zenity)" -eq 2 ] && [ ! -e "$per_user" ]'
tools kdialog
printf '0\n0 %s\n' "$jdk" >"$work/replies"
start DISPLAY=:7 XDG_CONFIG_HOME="$work/config"
check "kdialog: its folder chooser picks the runtime, which is remembered" \
  '[ $status -eq 0 ] && [ "$(calls kdialog)" -eq 2 ] &&
  lines_are "$(call_args kdialog 2)" --title "Choose the Java runtime folder" --getexistingdirectory &&
  lines_are "$(cat "$per_user" 2>/dev/null)" "[Java Runtime Environment]" "JRE Path=$jdk/"'
rm -rf "$work/config"
for row in "de_DE.UTF-8|Laufzeitverzeichnis wählen…|Abbrechen|Java-Laufzeitverzeichnis wählen" \
  "es_ES.UTF-8|Elegir una carpeta del runtime…|Cancelar|Elija la carpeta del runtime de Java"; do
  IFS='|' read -r locale choose cancel chooser <<<"$row"
  tools zenity
  printf '0\n1\n' >"$work/replies"
  start DISPLAY=:7 LC_ALL="$locale" XDG_CONFIG_HOME="$work/config"
  log="$(cat "$work/zenity.log" 2>/dev/null)"
  check "$locale: the buttons and the chooser's title" '[ $status -eq 255 ] &&
    has "$log" "--ok-label=$choose" && has "$log" "--cancel-label=$cancel" && has "$log" "--title=$chooser"'
done
configure probe.Echo

tools xmessage
start DISPLAY=:7
check "xmessage as the last resort, with font sets for UTF-8 and the text broken into lines of 72" \
  '[ $status -eq 255 ] && lines_are "$(cat "$work/xmessage.args")" -title tool -center \
    -xrm "*international: true" -buttons OK:0 -default OK \
    "The Java Runtime Environment (JRE) was not found. Please  download and" \
    "install a JRE (minimum version 1.6) from:" "$address"'
start DISPLAY=:7 LC_ALL=es_ES.UTF-8
check "xmessage: a line is broken by characters, not bytes" '[ $status -eq 255 ] &&
  lines_are "$(sed -n "10,11p" "$work/xmessage.args")" \
    "El ambiente runtime de Java (JRE) no fue encontrado. Descargue e instale" \
    "por favor un JRE (versión mínima 1.6) de:"'

tools
start DISPLAY=:7
check "no tool at all: standard error alone, exit -1" '[ $status -eq 255 ] && lines_are "$err" "$message" "$address"'

# A relative PATH entry names a folder below wherever the launcher was
# started: a zenity there is not the desktop's.
tools
mkdir -p "$app/rel"
printf '#!/bin/sh\necho relative >"%s/relative.args"\n' "$work" >"$app/rel/zenity"
chmod +x "$app/rel/zenity"
start DISPLAY=:7 PATH="rel:$work/tools"
check "a zenity in a relative PATH entry is not run" \
  '[ $status -eq 255 ] && [ ! -e "$work/relative.args" ] && lines_are "$err" "$message" "$address"'
rm -rf "$app/rel"

tools zenity
start
check "no display: no dialog" '[ $status -eq 255 ] && [ ! -e "$work/zenity.args" ] && lines_are "$err" "$message" "$address"'

# A terminal on standard error: the terminal is where the user looks, so no
# window opens, even when standard input is none.
session="$(cd "$(dirname "$0")" && pwd)/pty_session.py"
(cd "$app" && PATH="$work/tools" DISPLAY=:7 /usr/bin/python3 "$session" "$work/transcript" -- \
  /bin/sh -c 'exec ./tool </dev/null')
status=$?
check "started from a terminal: no dialog" '[ $status -eq 255 ] && [ ! -e "$work/zenity.args" ] &&
  grep -qF "$message" "$work/transcript"'

# Every launcher error reaches the desktop, one window each, with its reason
# below it, as the windowed launcher shows it on Windows.
rm -f "$app/tool.ini"
for row in "C.UTF-8|Main class was not specified in INI file.|The configuration file $app/tool.ini does not exist." \
  "de_DE.UTF-8|Main class in der INI-Datei nicht spezifiziert.|Die Konfigurationsdatei $app/tool.ini existiert nicht." \
  "es_ES.UTF-8|La clase principal no fue especificada en archivo de INI.|El archivo de configuración $app/tool.ini no existe."; do
  IFS='|' read -r locale text reason <<<"$row"
  tools zenity
  start DISPLAY=:7 LC_ALL="$locale"
  check "$locale: no configuration file: one window with the error and its reason" '[ $status -eq 255 ] &&
    [ "$(calls zenity)" -eq 1 ] &&
    lines_are "$(cat "$work/zenity.args")" --error --no-markup --title=tool "--text=$text" "" "$reason"'
done
configure probe.Echo "$(printf 'JRE Path=%s\nMain Jar=missing.jar' "$jdk")"
tools zenity
start DISPLAY=:7
check "a missing main jar: its error in one window" '[ $status -eq 255 ] && [ "$(calls zenity)" -eq 1 ] &&
  lines_are "$(cat "$work/zenity.args")" --error --no-markup --title=tool \
    "--text=The main jar missing.jar does not exist."'
tools xmessage
start DISPLAY=:7
check "xmessage shows it too" '[ $status -eq 255 ] && has "$(cat "$work/xmessage.args")" "The main jar missing.jar does not exist."'
tools zenity
start DISPLAY=:7 INVOCATION_ID=0123abcd
check "a start by systemd shows no window, its errors go to the journal" \
  '[ $status -eq 255 ] && [ "$(calls zenity)" -eq 0 ] && grep -q "missing.jar does not exist" "$app/stdout"'
configure probe.Echo
tools zenity
start DISPLAY=:7 INVOCATION_ID=0123abcd
check "nor for a missing runtime" '[ $status -eq 255 ] && [ "$(calls zenity)" -eq 0 ] && lines_are "$err" "$message" "$address"'

# The failure check: the program's main throws.
configure probe.Throws "$(printf 'JRE Path=%s\n[Application]\nFailure Check=Yes' "$jdk")"
question_en='Stop the application (any unsaved data will be lost), or ignore the exception and continue?'
tools zenity kdialog
echo 0 >"$work/answer"
start DISPLAY=:7
args="$(cat "$work/zenity.args" 2>/dev/null)"
check "an uncaught exception: zenity asks with the trace, Ignore the default; Stop ends the program with -1" \
  '[ $status -eq 255 ] && in_order "$args" --question --no-markup --default-cancel --title=tool &&
  grep -q "^--text=The Java program has thrown an uncaught exception:$" <<<"$args" &&
  grep -q "thrown by main" <<<"$args" && has "$args" "$question_en" &&
  has "$args" --ok-label=Stop && has "$args" --cancel-label=Ignore'
echo 1 >"$work/answer"
start DISPLAY=:7
check "Ignore (or the window closed) goes on, and the run ends with 0" '[ $status -eq 0 ] && [ -e "$work/zenity.args" ]'
echo 0 >"$work/answer"
start DISPLAY=:7 LC_ALL=de_DE.UTF-8
args="$(cat "$work/zenity.args" 2>/dev/null)"
check "the question and the buttons in German" '[ $status -eq 255 ] && has "$args" --cancel-label=Ignorieren &&
  grep -q "^--text=Das Java-Programm hat eine nicht abgefangene Exception ausgelöst:$" <<<"$args"'
tools kdialog
echo 0 >"$work/answer"
start DISPLAY=:7
args="$(cat "$work/kdialog.args" 2>/dev/null)"
check "kdialog: Stop is its yes" '[ $status -eq 255 ] && in_order "$args" --title tool --yes-label Stop --no-label Ignore --warningyesno'
tools xmessage
echo 10 >"$work/answer"
start DISPLAY=:7
args="$(cat "$work/xmessage.args" 2>/dev/null)"
check "xmessage: its Ignore button goes on" '[ $status -eq 0 ] && in_order "$args" -buttons Ignore:10,Stop:11 -default Ignore'
echo 1 >"$work/answer"
start DISPLAY=:7
check "xmessage that could not open its window: the exception is ignored" '[ $status -eq 0 ]'
tools
start DISPLAY=:7
check "no tool: the exception is ignored, as without a desktop" '[ $status -eq 0 ] && grep -q "thrown by main" <<<"$err"'
finish
