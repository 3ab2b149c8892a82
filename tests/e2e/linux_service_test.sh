#!/usr/bin/env bash
# Runs Java programs through the Linux launcher the way systemd runs a
# service, on one installed JDK, and stops them with signals: what systemd
# hears on its notification socket, what the program notes in its marker
# file, and how the process ends. Also checks that an ordinary start keeps
# the java command's answer to SIGTERM and SIGINT.
#   linux_service_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }

. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
play="$(dirname "$0")/play_systemd.py"

# setup NAME MAIN_CLASS [TYPE [JRE_PATH]]: a fresh application folder with
# the launcher as "tool", the probe jar and an INI ("Application Type" TYPE,
# service unless given); the program notes what it does in $marker.
setup() {
  app="$work/$1"
  marker="$app/marker"
  mkdir -p "$app"
  cp "$launcher" "$app/tool"
  cp "$probe_jar" "$app/probe.jar"
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=%s\nVirtual Machine Parameters=-Dprobe.marker=%s -Dprobe.errors=%s\n[Application]\nApplication Type=%s\n[Class Path]\nClass Path=probe.jar\n' \
    "${4-$jdk}" "$2" "$marker" "$app/stderr" "${3:-service}" >"$app/tool.ini"
}

# play [OPTIONS...]: starts the folder's launcher with the arguments "own"
# and "two words" through play_systemd.py (see there for OPTIONS); sets
# $events (its lines), $notes (the marker file), $out and $err.
play() {
  events="$(cd "$app" && python3 "$play" "$@" -- ./tool own "two words" 2>"$app/stderr" >"$app/stdout.events"
    cat "$app/stdout.events")"
  out="$(grep -v '^\(notify\|sent\|exit\|stop-seconds\|timeout\)' <<<"$events")"
  events="$(grep '^\(notify\|sent\|exit\|stop-seconds\|timeout\)' <<<"$events")"
  err="$(cat "$app/stderr")"
  notes="$(cat "$marker" 2>/dev/null)"
}

show_details() {
  echo "  events: $events"
  echo "  notes: $notes"
  echo "  stdout: ${out:0:2000}"
  echo "  stderr: ${err:0:2000}"
}

running="notify STATUS=The service is running."
stopping="notify STATUS=The service has been asked to stop."
stopped="notify STATUS=The service has stopped."
failed="notify STATUS=The service has stopped after an error."

# --- Under systemd: SIGTERM while main runs

setup term probe.Service
play --after-line "$marker:main"
lines_are "$events" "notify READY=1" "$running" "sent TERM" "notify STOPPING=1" "$stopping" \
  "$stopped" "exit 0" "$(grep '^stop-seconds' <<<"$events")"
verdict "READY=1, then on SIGTERM STOPPING=1, and the process ends with 0 when main returns"
lines_are "$notes" "main [own] [two words] [tool]" "stop" "main returns"
verdict "main gets the launcher's arguments and the service name; stop() is called once"

# The signal comes as soon as the service is reported ready, long before
# the VM exists: stop() is called once main runs.
setup early probe.Service
play
in_order "$events" "notify READY=1" "sent TERM" "notify STOPPING=1" "$stopped" "exit 0" &&
  [ "$(grep -c '^stop$' <<<"$notes")" -eq 1 ] && has "$notes" "main returns"
verdict "a SIGTERM before the VM exists is honoured once main runs"

# A service whose main class lies in a module (here the probe jar as an
# automatic module on the module path, without a class path): stop() is
# found in that module too.
setup module probe.Service
sed -i 's|^Main Class=.*|Main Class=probe/probe.Service|; s|^Virtual Machine Parameters=|&-p probe.jar |; /^\[Class Path\]/,$d' \
  "$app/tool.ini"
play --after-line "$marker:main"
in_order "$events" "notify READY=1" "sent TERM" "notify STOPPING=1" "$stopped" "exit 0" &&
  lines_are "$notes" "main [own] [two words] [tool]" "stop" "main returns"
verdict "a main class in a module: stop() is found there and called once"

# A burst of signals while the VM starts: stop() is called once, not once
# per signal, and never again after main has returned.
setup burst probe.Service
play --count 5
[ "$(grep -c '^stop$' <<<"$notes")" -eq 1 ] && has "$notes" "main returns" && has "$events" "exit 0"
verdict "a burst of SIGTERM calls stop() once"

# Signals that keep coming while the VM is created and starts main: the VM
# takes none of them for its own shutdown, however it interleaves with the
# launcher's dispatcher, so main runs, stop() is called once and main
# returns. A fast start can see main return while the stream still flows;
# a signal after that runs the shutdown hooks and ends with 143, as it
# should (below), so either end is right once main has returned.
setup stream probe.Service
play --count 400 --interval 0.002
[ "$(grep -c '^stop$' <<<"$notes")" -eq 1 ] && has "$notes" "main returns" &&
  { has "$events" "exit 0" || has "$events" "exit 143"; }
verdict "a stream of SIGTERM while the VM starts never reaches the VM's own handler"

# systemd stops taking notifications after READY=1, gone or hung: SIGTERM
# still calls stop(), and the process ends when main returns.
for how in close full; do
  setup "deaf_$how" probe.Service
  play --deaf-after-ready "$how" --after-line "$marker:main"
  in_order "$events" "notify READY=1" "sent TERM" "exit 0" &&
    lines_are "$notes" "main [own] [two words] [tool]" "stop" "main returns"
  verdict "a notification socket that stops taking them ($how): SIGTERM still stops the program"
done

# A notification socket the launcher cannot use: it says why and ends with
# -1 before any Java runs, instead of running a service nobody hears of.
mkdir -p "$work/sockets"
touch "$work/sockets/file"
mkfifo "$work/sockets/fifo"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM).bind(sys.argv[1])' \
  "$work/sockets/left"
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen()
time.sleep(600)' "$work/sockets/stream" &
stream_listener=$!
at_exit() { kill "$stream_listener" 2>/dev/null; }
wait_until '[ -S "$work/sockets/stream" ]'
long="/$(printf 'x%.0s' $(seq 120))"
for address in "$work/sockets/file" "$work/sockets/fifo" "$work/sockets/stream" \
  "$work/sockets/left" "$work/sockets/missing" notify "$long" "@nobody-$$"; do
  setup badsocket probe.Service
  play --no-signal --notify-address "$address"
  [ "$events" = "exit 255" ] && [ -z "$notes" ] &&
    grep -qF "Error: The service manager's notification socket $address (NOTIFY_SOCKET) cannot be used: " <<<"$out"
  verdict "NOTIFY_SOCKET=${address:0:60}: the reason, no Java, exit 255"
  rm -rf "$app"
done
kill "$stream_listener" 2>/dev/null

# A unit of a type other than notify has INVOCATION_ID but no socket.
setup int probe.Service
play --no-notify --signal INT --after-line "$marker:main"
lines_are "$events" "sent INT" "exit 0" "$(grep '^stop-seconds' <<<"$events")" &&
  lines_are "$notes" "main [own] [two words] [tool]" "stop" "main returns"
verdict "without a notification socket SIGINT stops the program as well"

# No stop() to call: the VM describes the error, and the process goes on
# until main returns by itself.
setup nostop probe.ServiceWithoutStop
play --after-line "$marker:main"
in_order "$events" "sent TERM" "notify STOPPING=1" "$stopped" "exit 0" &&
  lines_are "$notes" "main" "main returns" &&
  grep -q 'NoSuchMethodError: .*stop()V' <<<"$err"
verdict "without stop() the service stops only when main returns by itself"

# Once main has returned the service has stopped, and a signal ends the
# threads that keep the process alive as java would end them: the shutdown
# hooks run and the exit code is 143. The child that main started got the
# usual disposition of SIGTERM, not the one the VM was created under.
setup lingers probe.ServiceLingers
play --after-line "$marker:lingering" --after-notify "STATUS=The service has stopped."
in_order "$events" "$stopped" "sent TERM" "exit 143" &&
  lines_are "$notes" "child exit 143" "main returns" "lingering" "hook ran"
verdict "after main has returned SIGTERM runs the shutdown hooks and ends with 143"

# --- Without a service manager, and without a runtime

setup byhand probe.Service
play --no-service-manager --no-signal
[ "$events" = "exit 0" ] && [ -z "$notes" ] && [ -z "$out" ]
verdict "started without a service manager it ends with 0 and the Java program never runs"

setup noruntime probe.Service service "$work/no-such-runtime"
QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes" play --no-signal
lines_are "$events" "$failed" "exit 255" &&
  [ -z "$notes" ] &&
  lines_are "$out" "Error: No fitting Java runtime was found, and a service cannot ask for one. Set \"JRE Path\" in $app/tool.ini and start the service again. " \
    "Error: \"JRE Path\" $work/no-such-runtime (read as $work/no-such-runtime/) in $app/tool.ini was not used: there is no such folder. "
verdict "no runtime: the reason on standard output, never READY, and exit 255"

setup byhandnoruntime probe.Service service "$work/no-such-runtime"
QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes" play --no-service-manager --no-signal
[ "$events" = "exit 255" ] && [ -z "$notes" ] &&
  lines_are "$out" "Error: No fitting Java runtime was found, and a service cannot ask for one. Set \"JRE Path\" in $app/tool.ini and start the service again. " \
    "Error: \"JRE Path\" $work/no-such-runtime (read as $work/no-such-runtime/) in $app/tool.ini was not used: there is no such folder. "
verdict "started by hand without a runtime: the reason, and exit 255"

# The VM cannot find the main class: the run fails after READY=1.
setup nomain probe.Missing
play --no-signal
lines_are "$events" "notify READY=1" "$running" "$failed" "exit 255" &&
  has "$out" "Error: Could not find the main class probe/Missing."
verdict "a run that fails is reported to systemd and ends with 255"

# --- An ordinary start keeps the java command's answer to signals: the
# shutdown hooks run and the exit code is 128 + the signal.

for row in TERM:143 INT:130; do
  signal="${row%:*}" code="${row#*:}"
  setup "plain_$signal" probe.Hooked console
  play --no-service-manager --signal "$signal" --after-line "$marker:ready"
  has "$events" "exit $code" && lines_are "$notes" "ready" "hook ran"
  verdict "an ordinary start ends on SIG$signal with $code after the shutdown hooks"
done

finish
