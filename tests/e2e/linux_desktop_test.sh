#!/usr/bin/env bash
# The Linux launcher started from a desktop (a display, no terminal): the
# missing-runtime text with the download address, and the failure check's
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
# its arguments, one per line, to $work/NAME.args and ends with the code in
# $work/answer (0 unless written).
tools() {
  rm -rf "$work/tools" "$work"/*.args "$work/answer"
  mkdir -p "$work/tools"
  local tool
  for tool in "$@"; do
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/%s.args"\ncode=0\n[ -f "%s/answer" ] && read -r code <"%s/answer"\nexit "$code"\n' \
      "$work" "$tool" "$work" "$work" >"$work/tools/$tool"
    chmod +x "$work/tools/$tool"
  done
}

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
  for args in "$work"/*.args; do [ -e "$args" ] && echo "  $(basename "$args"): $(cat "$args")"; done
}

message='The Java Runtime Environment (JRE) was not found. Please  download and install a JRE (minimum version 1.6) from:'
address='https://www.java.com/download/'

configure probe.Echo
tools zenity kdialog xmessage
start DISPLAY=:7
check "no runtime, a display, no terminal: zenity shows the text and the address, standard error too, exit -1" \
  '[ $status -eq 255 ] && lines_are "$(cat "$work/zenity.args")" --error --no-markup --title=tool \
    "--text=$message" "$address" && lines_are "$err" "$message" "$address" && [ ! -e "$work/kdialog.args" ]'

tools kdialog xmessage
start WAYLAND_DISPLAY=wayland-0
check "Wayland alone is a display; without zenity, kdialog shows it" '[ $status -eq 255 ] &&
  lines_are "$(cat "$work/kdialog.args")" --title tool --error "$message" "$address"'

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
