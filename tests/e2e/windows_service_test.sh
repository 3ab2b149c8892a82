#!/usr/bin/env bash
# Runs the Windows launcher as a service of wine's own service control
# manager, on the project's VM double, and checks the statuses the manager
# sees, what reaches the "VM" (the double's log) and that the process ends.
#   windows_service_test.sh LAUNCHER DOUBLE PROBE RUNNER...
# PROBE is service_probe.exe (status with process id, interrogate, waits);
# RUNNER is the command that runs a Windows program here (wine64).
# Services belong to the whole prefix: each case creates its own and the
# script deletes every one it created.
set -u
launcher="$1" double="$2" probe="$3"
shift 3
runner=("$@")
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

services=()
at_exit() {
  local service
  for service in "${services[@]}"; do
    "${runner[@]}" sc stop "$service" >/dev/null 2>&1
    "${runner[@]}" "$probe" wait "$service" 1 60000 >/dev/null 2>&1
    "${runner[@]}" sc delete "$service" >/dev/null 2>&1
  done
}

# A service name of this run's own, so that a run cannot meet what an
# earlier one left behind.
prefix="LauncherTest$$"

# install CASE SCRIPT [INI_LINES]: a folder CASE with app\svc.exe, its INI
# (a service) and a runtime home whose jvm.dll is the double, with the
# double's script and an empty log beside it; then the service CASE of this
# run, started with the launcher's own arguments "own" and "two words".
install() {
  name="$1"
  app="$work/$1/app"
  home="$work/$1/jre"
  log="$home/bin/client/jvm_double.log"
  service="$prefix$1"
  mkdir -p "$app" "$home/bin/client"
  cp "$launcher" "$app/svc.exe"
  cp "$double" "$home/bin/client/jvm.dll"
  printf '%s\n' "$2" >"$home/bin/client/jvm_double.script"
  : >"$log"
  printf '[Java Runtime Environment]\r\n%s\r\nMain Class=app.Main\r\n[Application]\r\nApplication Type=service\r\n[Class Path]\r\nClass Path=app.jar\r\n' \
    "${3:-JRE Path=$(win "$home")}" >"$app/svc.ini"
  services+=("$service")
  "${runner[@]}" sc create "$service" binPath= "$(win "$app/svc.exe") own \"two words\"" >/dev/null
}

sc() { "${runner[@]}" sc "$@" 2>/dev/null | tr -d '\r'; }
probe() { "${runner[@]}" "$probe" "$@" 2>/dev/null | tr -d '\r'; }

# await_line TEXT: waits until the double's log holds the line.
await_line() {
  local line="$1"
  wait_until 'grep -qxF -- "$line" "$log"'
}

# A state the service is waited for reaches it in moments; the ceiling of
# minutes only ends the wait for one that never comes (how fast a service
# stops is measured by bench/service_cycles.sh).
ceiling_ms=300000

# status_field STATUS NAME: one value of a probe line ("state", "pid", ...).
status_field() { grep -o "\\b$2=[0-9]*" <<<"$1" | cut -d= -f2; }

show_details() {
  echo "  vm log: $(grep -v '^\(option\|env\)' "$log" | head -60)"
  echo "  status: $(probe query "$service")"
  [ -n "${stopping:-}" ] && echo "  sc stop: $(tr '\n' ' ' <<<"$stopping")"
  [ -n "${stopped:-}" ] && echo "  waited: $stopped"
}

# Every case: a call the double did not expect, or a broken JNI rule, fails.
no_fault() { ! grep -q '^FAULT' "$log"; }

# --- A stop control ends a service whose main waits for stop()

install stop "classes=app/Main
service_stop=present
service_stop_until=$(win "$work/stop/stop-go")
service_main=wait_for_stop
service_create_until=$(win "$work/stop/create-go")"
sc start "$service" p1 "p 2" >/dev/null
running="$(probe query "$service")"
await_line "JNI_CreateJavaVM version=0x10002 nOptions=3 options=set ignoreUnrecognized=0" &&
  [[ "$running" == "state=4 controls=5 exit=0 specific=0 checkpoint=0 wait=0 pid="* ]] &&
  ! grep -q '^main of' "$log"
verdict "reported running (accepting stop and shutdown) before the VM exists"
pid="$(status_field "$running" pid)"
touch "$work/stop/create-go"

await_line "service main waits for stop" &&
  lines_are "$(grep '^arg\[' "$log")" "arg[0]=own" "arg[1]=two words" "arg[2]=$service" \
    "arg[3]=p1" "arg[4]=p 2"
verdict "main gets the launcher's arguments, then the service name, then the start parameters"

interrogated="$(probe interrogate "$service")"
[[ "$interrogated" == "state=4 controls=5 exit=0 specific=0 checkpoint=0 wait=0 "* ]] &&
  [ "$(probe query "$service")" = "$running" ] && ! grep -q '^stop of' "$log"
verdict "interrogate reports the status unchanged and stops nothing"

# stop() holds the service in STOP_PENDING until the test lets it go.
stopping="$(sc stop "$service")"
touch "$work/stop/stop-go"
stopped="$(probe wait "$service" 1 $ceiling_ms)"
grep -q 'STATE *: 3  STOP_PENDING' <<<"$stopping" && grep -q 'WAIT_HINT *: 0xbb8' <<<"$stopping" &&
  grep -q 'CHECKPOINT *: 0x0' <<<"$stopping" &&
  [[ "$stopped" == "state=1 controls=5 exit=0 specific=0 checkpoint=0 wait=3000 pid=0 after="* ]]
verdict "stop: STOP_PENDING with wait hint 0xbb8, then STOPPED"
[ "$(grep -c '^stop of app/Main$' "$log")" -eq 1 ] &&
  in_order "$(cat "$log")" "service main waits for stop" "AttachCurrentThread" "GetStaticMethodID app/Main stop ()V" \
    "stop of app/Main" "service main ends after stop" "DestroyJavaVM returns" && no_fault
verdict "stop() is called once, from an attached thread, and main then returns"
[[ "$(probe ends "$pid" $ceiling_ms)" == "ended after="* ]]
verdict "the launcher's process ends"

# --- A main that returns by itself

install returns 'classes=app/Main'
sc start "$service" >/dev/null
stopped="$(probe wait "$service" 1 $ceiling_ms)"
[[ "$stopped" == "state=1 controls=5 exit=0 specific=0 checkpoint=0 wait=0 pid=0 after="* ]] &&
  await_line "DestroyJavaVM returns" && ! grep -q '^stop of\|AttachCurrentThread' "$log" && no_fault
verdict "a main that returns by itself stops the service without a stop control"

# --- No stop() to call, or one that throws: the stop stays pending until
# main returns by itself.

for row in 'missing|java.lang.NoSuchMethodError: app.Main.stop()V' \
  'throw|java.lang.IllegalStateException: thrown by stop'; do
  IFS='|' read -r stop described <<<"$row"
  install "stop_$stop" "classes=app/Main
service_stop=$stop
service_main=wait_for_stop:$(win "$work/stop_$stop/main-ends")"
  sc start "$service" >/dev/null
  await_line "service main waits for stop"
  sc stop "$service" >/dev/null
  # Main is held until the test lets it end, so the half second is only
  # the chance for a wrong stop to show. A loaded wine may answer a query
  # late or not at all, so STOP_PENDING is waited for, then checked again.
  pending='[ "$(status_field "$(probe query "$service")" state)" = 3 ]'
  await_line "ExceptionDescribe $described" && wait_until "$pending" && sleep 0.5 &&
    eval "$pending" && ! grep -q "^service main ends" "$log"
  verdict "stop() $stop: the VM describes the exception and the service stays STOP_PENDING"
  touch "$work/stop_$stop/main-ends"
  [ "$(status_field "$(probe wait "$service" 1 $ceiling_ms)" state)" = 1 ] &&
    in_order "$(cat "$log")" "ExceptionDescribe $described" "service main ends by itself" \
      "DestroyJavaVM returns" && no_fault
  verdict "stop() $stop: STOPPED once main has returned by itself"
done

# --- A stop before the VM exists waits for main; without a VM it calls
# nothing.

install early "classes=app/Main
service_stop=present
service_main=wait_for_stop
service_create_until=$(win "$work/early/create-go")"
sc start "$service" >/dev/null
sc stop "$service" >/dev/null
early_state="$(status_field "$(probe query "$service")" state)"
! grep -q '^main of' "$log"
no_main=$?
touch "$work/early/create-go"
# The stop thread attaches once main is being called: after its last
# argument has been made, maybe before main's first line.
[ "$early_state" = 3 ] && [ $no_main -eq 0 ] &&
  [ "$(status_field "$(probe wait "$service" 1 $ceiling_ms)" state)" = 1 ] &&
  in_order "$(cat "$log")" "GetStaticMethodID app/Main main ([Ljava/lang/String;)V" \
    "new String $service as UTF-8" "AttachCurrentThread" "stop of app/Main" "service main ends after stop" &&
  [ "$(grep -c '^stop of' "$log")" -eq 1 ] && no_fault
verdict "a stop before the VM exists is honoured once main runs"

install novm "classes=app/Main
service_stop=present
service_create_until=$(win "$work/novm/create-go")
create_result=-1"
sc start "$service" >/dev/null
sc stop "$service" >/dev/null
touch "$work/novm/create-go"
stopped="$(probe wait "$service" 1 $ceiling_ms)"
[[ "$stopped" == "state=1 controls=5 exit=1066 specific=1 "* ]] &&
  await_line "JNI_CreateJavaVM returns -1" && ! grep -q '^stop of\|AttachCurrentThread' "$log" && no_fault
verdict "a stop when the VM is never created calls nothing; the service stops with a service-specific error"

# --- Started by hand, and without a runtime

install byhand 'classes=app/Main'
hand_out="$(cd "$app" && "${runner[@]}" "$app/svc.exe" 2>&1)"
hand_status=$?
[ "$hand_status" -eq 0 ] && [ -z "$hand_out" ] && [ ! -s "$log" ]
verdict "started by hand it ends with 0 and the Java program never runs"

# No JRE Path and no registered runtime: the launcher would show its dialog,
# which a service cannot.
install noruntime 'classes=app/Main' 'JRE Path='
start_out="$(sc start "$service")"
stopped="$(probe wait "$service" 1 $ceiling_ms)"
[[ "$stopped" == "state=1 controls=0 exit=2 specific=0 checkpoint=0 wait=0 pid=0 after="* ]] &&
  [ ! -s "$log" ]
verdict "no runtime: the service stops at once with Win32 exit code 2 (file not found)"

finish
