#!/usr/bin/env bash
# Single-instance mode end to end: a first instance whose Java program lives
# until the test lets it go, and second starts of the same executable.
#   single_instance_test.sh LAUNCHER linux JDK_HOME SINGLE_JAR
#   single_instance_test.sh LAUNCHER windows VM_DOUBLE HOLD_BLOCK RUNNER...
# On Linux the Java programs are the classes of tests/e2e/java/single on a
# real JDK (exits with 77, skipped, when it is missing); under wine64 the VM
# double plays them through its single_instance_* script keys. HOLD_BLOCK is
# a Windows program that holds a made-up block.
set -u
launcher="$1" home="$2"
if [ "$home" = linux ]; then
  jdk="$3" jar="$4"
  [ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }
else
  double="$3" hold="$4"
  shift 4
  runner=("$@")
fi
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
# A first instance that ends through System.exit or is killed leaves its
# block behind on Linux (the next first instance takes it over).
[ "$home" = linux ] && at_exit() { rm -f /dev/shm/"$(id -u)".*"${work//\//_}"*; }

# make_app NAME FORM [OPTION...]: a fresh folder $work/NAME with the launcher
# and its configuration, whose main class has a secondaryMain of FORM (int,
# void or none). Its program writes its files into the folder: "log", "ready"
# when main runs; main goes on once "stop" appears, a void secondaryMain
# returns once "release" appears. Options: exit=N (main then calls
# System.exit(N)), slow (main can run only 1.5 s after the VM began), fail
# (the start then fails before main), mode=TEXT (the [Application] lines in
# place of "Single Instance=yes"). With slow or fail the VM's start waits for
# the file "init-go" in the folder. Sets $app and $dir.
make_app() {
  local name="$1" form="$2" option exit="" slow="" fail="" mode="Single Instance=yes"
  shift 2
  for option; do
    case "$option" in
      exit=*) exit="${option#exit=}" ;;
      slow) slow=1 ;;
      fail) fail=1 ;;
      mode=*) mode="${option#mode=}" ;;
    esac
  done
  dir="$work/$name"
  app="$dir/app"
  mkdir -p "$app"
  if [ "$home" = linux ]; then
    local class params="-Dsingle.dir=$dir"
    case "$form" in int) class=IntForm ;; void) class=VoidForm ;; *) class=NoSecondary ;; esac
    [ -n "$exit" ] && params+=" -Dsingle.exit=$exit"
    [ -n "$slow" ] && params+=" -Dsingle.slowInit=true"
    [ -n "$fail" ] && params+=" -Dsingle.failInit=true"
    cp "$launcher" "$app/tool"
    printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=single.%s\nVirtual Machine Parameters=%s\n[Application]\n%s\n[Class Path]\nClass Path=%s\n' \
      "$jdk" "$class" "$params" "$mode" "$jar" >"$app/tool.ini"
  else
    mkdir -p "$dir/jre/bin/client"
    cp "$launcher" "$app/tool.exe"
    cp "$double" "$dir/jre/bin/client/jvm.dll"
    printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=app.Main\n[Application]\n%s\n[Class Path]\nClass Path=app.jar\n' \
      "$(win "$dir/jre")" "$mode" >"$app/tool.ini"
    {
      echo "classes=app/Main"
      [ "$form" != none ] && echo "single_instance_secondary=$form"
      echo "single_instance_ready=$(win "$dir/ready")"
      echo "single_instance_main_until=$(win "$dir/stop")"
      echo "single_instance_void_until=$(win "$dir/release")"
      [ -n "$exit" ] && echo "main=exit:$exit"
      [ -n "$slow$fail" ] && echo "single_instance_create_until=$(win "$dir/init-go")"
      [ -n "$fail" ] && echo "create_result=-1"
    } >"$dir/script"
  fi
}

# launch [ARGS...]: one start of the current folder's launcher. Only a start
# that hangs is ended, after 5 minutes (status 124).
launch() {
  if [ "$home" = linux ]; then
    timeout 300 "$app/tool" "$@"
  else
    JVM_DOUBLE_LOG="$(win "$dir/log")" JVM_DOUBLE_SCRIPT="$(win "$dir/script")" \
      timeout 300 "${runner[@]}" "$app/tool.exe" "$@"
  fi
}

# handed_over FILE: true once the start whose output goes to FILE, run with
# the decision trace, has sent its arguments to the first instance.
handed_over() {
  grep -q "single instance: the arguments went to the running instance" "$1" 2>/dev/null
}

# launch_handing NAME [ARGS...]: a second start in the background ($handing)
# with its output in $dir/NAME.out, waited for until it has handed its
# arguments to the first instance, so that what the test does next meets a
# request that is under way.
launch_handing() {
  local name="$1"
  shift
  QV_LAUNCHER_TRACE=1 launch "$@" >"$dir/$name.out" 2>&1 &
  handing=$!
  wait_until "handed_over \"\$dir/$name.out\" || ! kill -0 $handing 2>/dev/null"
}

# start_first [ARGS...]: starts the folder's first instance in the background
# ($first) and waits until its main runs. A first instance that ends or
# takes too long is a failure of its own, named with what it said, rather
# than the cause of puzzling failures in the checks after it.
start_first() {
  rm -f "$dir/ready" "$dir/stop"
  launch first "$@" >"$dir/first.out" 2>&1 &
  first=$!
  wait_until '[ -f "$dir/ready" ] || ! kill -0 "$first" 2>/dev/null'
  if [ ! -f "$dir/ready" ]; then
    local how="is still on its way"
    kill -0 "$first" 2>/dev/null || { wait "$first"; how="ended with $?"; }
    fail "the first instance in $dir never reached main: it $how" "output: $(cat "$dir/first.out")" \
      "log: $(tail -n 20 "$dir/log" 2>/dev/null)"
  fi
}

# second [ARGS...]: one second start; sets $status and $out.
second() {
  launch "$@" >"$dir/second.out" 2>&1
  status=$?
  out="$(tr -d '\r' <"$dir/second.out")"
}

# What secondaryMain received, one line per call; how many mains ran, and how
# many VMs were begun (a second start must begin none).
secondary_lines() { grep '^secondary argc' "$dir/log"; }
mains_run() {
  if [ "$home" = linux ]; then grep -c '^main argc' "$dir/log"; else grep -c '^main of ' "$dir/log"; fi
}
vms_begun() {
  if [ "$home" = linux ]; then grep -c '^initializing$' "$dir/log"; else grep -c '^JNI_CreateJavaVM version' "$dir/log"; fi
}

# stop_first [CODE]: lets the first instance's main go on and checks that it
# ends with CODE (0 unless given).
stop_first() {
  touch "$dir/stop"
  wait "$first"
  local code=$?
  [ "$code" -eq "${1:-0}" ] || fail "the first instance ended with $code, not ${1:-0}" "$(cat "$dir/first.out")"
}

show_details() {
  echo "  exit=${status:-}"
  echo "  second: ${out:0:1000}"
  echo "  log: $(tail -n 20 "$dir/log" 2>/dev/null)"
}

# --- The int form: arguments in, the answer out

make_app int int exit=7
start_first
if [ "$home" = linux ]; then umlaut="ümlaut"; else umlaut='\xc3\xbcmlaut'; fi
second 42 "two words" "ümlaut"
check "arguments reach secondaryMain; the second start ends with its answer" \
  '[ $status -eq 42 ] && [ "$(secondary_lines | tail -1)" = "secondary argc=3 [42] [two words] [$umlaut]" ] && [ -z "$out" ]'
second -5
check "a negative answer is the exit code" '[ $status -eq 251 ]'
second
check "no arguments arrive as one empty string" '[ $status -eq 1 ] && [ "$(secondary_lines | tail -1)" = "secondary argc=1 []" ]'
second a "" b
check "an empty argument between others is kept" '[ $status -eq 3 ] && [ "$(secondary_lines | tail -1)" = "secondary argc=3 [a] [] [b]" ]'
if [ "$home" = linux ]; then
  second loader
  check "secondaryMain runs with main's context class loader" '[ $status -eq 100 ]'
fi
second throw
check "a secondaryMain that throws: the VM describes it, the answer is what the call returned" \
  '[ $status -eq 0 ] && wait_until "grep -q \"IllegalStateException: thrown by secondaryMain\" \"\$dir/first.out\""'

exact="$(printf 'x%.0s' $(seq 1038))"
calls_before=$(secondary_lines | wc -l)
second "$exact"
check "arguments that fill the area exactly are forwarded" \
  '[ $status -eq 1 ] && [ "$(secondary_lines | tail -1)" = "secondary argc=1 [$exact]" ]'
second "${exact}x"
check "one byte more: -1 without reaching the first instance, and why" \
  '[ $status -eq 255 ] && [ "$(secondary_lines | wc -l)" -eq $((calls_before + 1)) ] &&
   has "$out" "Error: The arguments take 1041 bytes with their separators, but only 1040 fit; the running instance of this program was not asked. "'

if [ "$home" = linux ]; then
  name="$(basename "$(ls /dev/shm/"$(id -u)".*"${work//\//_}_int_app_tool")")"
  check "the block is named after the user and the executable, for the user alone" \
    '[ -n "$name" ] && [ "$(stat -c %a "/dev/shm/$name")" = 600 ]'
  # Another user may connect to the abstract socket, but gets nothing and
  # cannot disturb the first instance.
  foreign="$(setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect("\0launcher." + sys.argv[1])
try:
    s.sendall(b"\x01\x00\x00\x00\x00\x00\x00\x00")
    print("answered" if s.recv(8) else "closed")
except OSError:
    print("closed")' "$name" 2>&1)"
  second 9
  check "a request from another user is dropped; the next one is served" '[ "$foreign" = closed ] && [ $status -eq 9 ]'
fi

# 100 second starts at once, each answered with its own number. They are
# judged by their answers alone (the benchmark says how long they take): on a
# loaded machine the queue may take longer than the 60 seconds a start waits
# for its turn, so that limit is lifted here (the start that gets no turn is
# checked below). With the decision trace, a start that goes wrong tells
# how far it came.
calls_before=$(secondary_lines | wc -l)
pids=()
for n in $(seq 1 100); do
  QV_LAUNCHER_TRACE=1 QV_LAUNCHER_TEST_TURN_WAIT=300 launch "$n" >"$dir/load.$n" 2>&1 &
  pids+=($!)
done
wrong=()
for n in $(seq 1 100); do
  wait "${pids[$((n - 1))]}"
  code=$?
  # Under wine, one of a hundred processes started at once on a loaded
  # machine now and then ends with 1 before the launcher in it says a word
  # (with the trace on, every second start says where its arguments went,
  # or why they did not go): wine could not start it. Such a start is
  # started again, once, alone; what it then says and ends with counts.
  if [ "$home" != linux ] && [ "$code" -eq 1 ] && [ ! -s "$dir/load.$n" ] &&
    ! grep -qxF "secondary argc=1 [$n]" "$dir/log"; then
    echo "  start $n ended with 1 before it said anything; started again"
    QV_LAUNCHER_TRACE=1 launch "$n" >"$dir/load.$n" 2>&1
    code=$?
  fi
  [ "$code" -eq "$n" ] ||
    wrong+=("start $n ended with $code, saying: $(tr -d '\r' <"$dir/load.$n" | head -c 1000)")
done
[ ${#wrong[@]} -eq 0 ] && [ "$(secondary_lines | wc -l)" -eq $((calls_before + 100)) ] && kill -0 "$first" 2>/dev/null
verdict "100 second starts at once: each ends with its own answer, none lost, the first instance runs on"
[ ${#wrong[@]} -eq 0 ] || printf '  %s\n' "${wrong[@]:0:10}"
# Which answers secondaryMain gave twice and which it never gave tell a
# reply that reached the wrong start from an argument area read wrongly.
if [ ${#wrong[@]} -ne 0 ]; then
  echo "  secondaryMain calls: $(($(secondary_lines | wc -l) - calls_before)) of 100"
  secondary_lines | sort | uniq -d | sed 's/^/  twice: /' | head
  for n in $(seq 1 100); do
    grep -qxF "secondary argc=1 [$n]" "$dir/log" || echo "  never: [$n]"
  done | head
fi
stop_first 7
if [ "$home" = linux ]; then
  check "a first instance that ends through System.exit removes its block" '[ ! -e "/dev/shm/$name" ]'

  # The instance's name taken by another user first: the start runs on its
  # own and says that single-instance mode is off.
  (umask 077 && : >"/dev/shm/$name") && chown 65534:65534 "/dev/shm/$name"
  start_first
  check "a block that belongs to another user: single-instance mode is off, and the start says so" \
    'has "$(cat "$dir/first.out")" "Error: Single-instance mode is off for this start: /dev/shm/$name belongs to another user. "'
  stop_first 7
  rm -f "/dev/shm/$name"
  setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0launcher." + sys.argv[1])
s.listen()
print("bound", flush=True)
time.sleep(600)' "$name" >"$dir/squatter.out" 2>&1 &
  squatter=$!
  wait_until 'grep -q bound "$dir/squatter.out"'
  start_first
  check "a socket name taken by another user: single-instance mode is off, and the start says so" \
    'has "$(cat "$dir/first.out")" "Error: Single-instance mode is off for this start: @launcher.$name cannot be used: Address already in use. "'
  stop_first 7
  kill $squatter
  wait $squatter 2>/dev/null
  rm -f "/dev/shm/$name"
fi

# --- A main class from a main jar, and fixed arguments

# The first instance learns its main class from the jar's manifest once the
# VM runs, and secondaryMain is found through it; the fixed arguments go to
# the first instance's main only, a second start forwards its own.
make_app mainjar int mode=$'Single Instance=yes\nArguments=fixed'
if [ "$home" = linux ]; then
  cp "$jar" "$app/main.jar"
  (cd "$app" && "$jdk/bin/jar" --update --file main.jar --main-class single.IntForm)
  main_line="main argc=2 [fixed] [first]"
  main_jar='%QV_LAUNCHER_HOME%/main.jar'
else
  touch "$app/main.jar"
  echo "main_jar_main_class=app.Main" >>"$dir/script"
  main_line="arg[0]=fixed"
  main_jar='%QV_LAUNCHER_HOME%\main.jar'
fi
sed -i "s|^Main Class=.*|Main Jar=${main_jar//\\/\\\\}|" "$app/tool.ini"
start_first
second 9
check "a main jar's class answers second starts, which forward their own arguments only" \
  '[ $status -eq 9 ] && [ "$(secondary_lines | tail -1)" = "secondary argc=1 [9]" ] && grep -qxF "$main_line" "$dir/log"'
stop_first

# --- The void form: the second start is let go before the method returns

make_app void void
start_first
second x y
check "with the void form the second start ends with 0 while secondaryMain still runs" \
  '[ $status -eq 0 ] && wait_until "secondary_lines | grep -qxF \"secondary argc=2 [x] [y]\"" && ! grep -q "^secondary ends" "$dir/log"'
touch "$dir/release"
check "secondaryMain returns once let go" 'wait_until "grep -q \"^secondary ends\" \"\$dir/log\""'
stop_first

# --- No secondaryMain: second starts wait for the first instance's end

make_app none none exit=7
start_first
launch_handing one one
one=$handing
launch_handing two two
two=$handing
check "without secondaryMain the second starts keep waiting" \
  'handed_over "$dir/one.out" && handed_over "$dir/two.out" && kill -0 $one && kill -0 $two'
stop_first 7
wait $one
one_status=$?
wait $two
two_status=$?
check "and end with the first instance's exit code when it ends" '[ $one_status -eq 7 ] && [ $two_status -eq 7 ]'

# --- Requests that come before main can take them

# start_initializing: starts the first instance and waits until it has
# begun to create its VM (the double) or to initialize its main class (Java),
# where it stays until the file "init-go" appears.
start_initializing() {
  launch first >"$dir/first.out" 2>&1 &
  first=$!
  if [ "$home" = linux ]; then
    wait_until '[ -f "$dir/initializing" ]'
  else
    wait_until 'grep -q "^JNI_CreateJavaVM" "$dir/log" 2>/dev/null'
  fi
}

# let_initialize: lets the first instance's start go on, and gives the held
# second start's status in $status.
let_initialize() {
  touch "$dir/init-go"
  wait $handing
  status=$?
}

make_app slow int slow
start_initializing
launch_handing held 12
[ ! -f "$dir/ready" ] && [ -z "$(secondary_lines)" ] && kill -0 $handing
early=$?
let_initialize
check "a request that comes before main can run is held and then answered" \
  '[ $early -eq 0 ] && [ $status -eq 12 ] && [ "$(secondary_lines)" = "secondary argc=1 [12]" ]'
stop_first

make_app failed int fail
start_initializing
launch_handing held 12
let_initialize
wait $first
first_status=$?
check "when the start fails before main, a held request is let go with the first instance's exit code" \
  '[ $status -eq 255 ] && [ $first_status -eq 255 ] && [ "$(vms_begun)" -eq 1 ] && [ -z "$(secondary_lines)" ]'

# --- Mode off, and copies in other folders

make_app capital none "mode=Single Instance=Yes"
start_first
rm -f "$dir/ready"
launch other >"$dir/other.out" 2>&1 &
other=$!
check '"Yes" leaves the mode off: a second start runs a program of its own' \
  'wait_until "[ -f \"\$dir/ready\" ]" && [ "$(mains_run)" -eq 2 ]'
stop_first
wait $other

make_app left int
start_first
left_first=$first left_dir=$dir left_app=$app
make_app right int
start_first
second 11
check "copies in two folders are independent first instances, each serving its own second starts" \
  '[ $status -eq 11 ] && [ "$(secondary_lines)" = "secondary argc=1 [11]" ]'
stop_first
first=$left_first dir=$left_dir app=$left_app
second 13
check "the other copy's first instance saw none of that" \
  '[ $status -eq 13 ] && [ "$(secondary_lines)" = "secondary argc=1 [13]" ] && [ "$(mains_run)" -eq 1 ]'
stop_first

# Folders whose paths differ only where one has an underscore and the other
# a separator: two programs, not one.
make_app pair_x int
start_first
pair_first=$first pair_dir=$dir pair_app=$app
make_app pair/x int
start_first
second 14
check "a_b and a/b hold two first instances, each serving its own second starts" \
  '[ "$(mains_run)" -eq 1 ] && [ $status -eq 14 ] && [ "$(secondary_lines)" = "secondary argc=1 [14]" ]'
stop_first
first=$pair_first dir=$pair_dir app=$pair_app
stop_first

# --- Broken and stale state

if [ "$home" = linux ]; then
  make_app killed none
  # Started directly, so that $first is the launcher's own process.
  "$app/tool" first >"$dir/first.out" 2>&1 &
  first=$!
  wait_until '[ -f "$dir/ready" ]'
  launch_handing waits waits
  waiting=$handing
  kill -KILL "$first"
  wait "$first" 2>/dev/null
  wait $waiting
  waiting_status=$?
  check "a second start whose first instance is killed ends with -1: how it ended is unknown" \
    '[ $waiting_status -eq 255 ] &&
     has "$(cat "$dir/waits.out")" "Error: The running instance of this program ended without answering; how it ended is not known. "'
  start_first
  check "and the next start becomes the first instance" '[ "$(mains_run)" -eq 2 ]'
  stop_first

  # A block of 16 bytes, as a program of this user might leave it.
  dir="$work/int" app="$work/int/app"
  (umask 077 && head -c 16 /dev/zero >"/dev/shm/$name")
  start_first
  second 5
  check "a block of the wrong size left behind is taken over by the next first instance" \
    '[ $status -eq 5 ] && [ "$(stat -c %s "/dev/shm/$name")" -eq 1052 ]'
  stop_first 7
else
  # hold NAME SIZE LISTENER OWNER: a made-up block, held until "let-go".
  hold() {
    rm -f "$dir/let-go"
    "${runner[@]}" "$hold" "$@" "$(win "$dir/let-go")" >"$dir/hold.out" 2>&1 &
    holder=$!
    wait_until 'grep -q held "$dir/hold.out" 2>/dev/null'
  }
  # Views are mapped by pages, so a block made too small still gives one,
  # whose header names no first instance.
  for row in "too small|16|0|0" "with a stale owner id|1052|12345|4000000000" \
    "with a stale listener id|1052|12345|self"; do
    IFS='|' read -r what size listener owner <<<"$row"
    make_app "block-${what// /-}" int
    hold "$(win "$app/tool.exe" | tr '\\' _)" "$size" "$listener" "$owner"
    second 5
    check "a block $what: -1 at once, no VM, and why" '[ $status -eq 255 ] && [ ! -s "$dir/log" ] &&
      has "$out" "Error: Another start of this program holds its single-instance name, but cannot be reached. "'
    touch "$dir/let-go"
    wait $holder
  done

  # Another program holds the block's name as an object of another kind:
  # the start runs without single-instance mode, and says so.
  make_app name-taken int
  name="$(win "$app/tool.exe" | tr '\\' _)"
  hold "$name" mutex 0 0
  rm -f "$dir/ready"
  launch first >"$dir/first.out" 2>&1 &
  first=$!
  wait_until '[ -f "$dir/ready" ]'
  touch "$dir/stop"
  wait $first
  status=$?
  out="$(tr -d '\r' <"$dir/first.out")"
  check "a block name held by a mutex: the start runs on its own, and the user learns why" '
    [ $status -eq 0 ] && [ "$(mains_run)" -eq 1 ] &&
    grep -qF "Error: Single-instance mode is off for this start: $name cannot be used: " <<<"$out"'
  touch "$dir/let-go"
  wait $holder
fi

# Turns that are taken and never used, as by a start that has stopped or a
# program that only holds on. A second start that gets no turn within its
# time (shortened to 2 seconds here) says so and ends with -1, its arguments
# never read. On Linux the first instance takes each such turn back after
# 10 seconds, with a frame that says so, and a later second start is
# answered; on Windows the turn is a mutex that only its holder can give
# back, and the next start is answered once it has.
make_app hog int
start_first
if [ "$home" = linux ]; then
  block="$(basename "$(ls /dev/shm/"$(id -u)".*"${work//\//_}_hog_app_tool")")"
  # hog NAME: connects to the first instance and notes in $dir/NAME.out each
  # frame it gets (kind, value) until the connection closes.
  hog() {
    python3 -c '
import socket, struct, sys
out = open(sys.argv[2], "w", buffering=1)
connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
connection.settimeout(600)
connection.connect("\0launcher." + sys.argv[1])
out.write("connected\n")
while True:
    data = connection.recv(8, socket.MSG_WAITALL)
    if len(data) < 8:
        out.write("closed\n")
        break
    out.write("frame %d %d\n" % struct.unpack("<Ii", data))
' "$block" "$dir/$1.out" &
  }
  hog hog1
  hog1=$!
  wait_until 'grep -q "^frame 1 0" "$dir/hog1.out" 2>/dev/null'
  hog hog2
  hog2=$!
  wait_until 'grep -q "^connected" "$dir/hog2.out" 2>/dev/null'
else
  rm -f "$dir/let-go"
  "${runner[@]}" "$hold" "$(win "$app/tool.exe" | tr '\\' _):request" turn 0 0 \
    "$(win "$dir/let-go")" >"$dir/hog.out" 2>&1 &
  holder=$!
  wait_until 'grep -q held "$dir/hog.out" 2>/dev/null'
fi
QV_LAUNCHER_TEST_TURN_WAIT=2 second impatient
check "a second start behind turns that are not used gives up after its time and says so" \
  '[ $status -eq 255 ] &&
   has "$out" "Error: The running instance of this program gave this start no turn to hand over its arguments within 2 seconds. "'
if [ "$home" = linux ]; then
  second 7 behind
  wait "$hog1" "$hog2"
  hogs_ended='lines_are "$(cat "$dir/hog1.out")" "connected" "frame 1 0" "frame 4 10" "closed" &&
    lines_are "$(cat "$dir/hog2.out")" "connected" "frame 1 0" "frame 4 10" "closed"'
else
  touch "$dir/let-go"
  wait "$holder"
  second 7 behind
  hogs_ended=true
fi
check "turns that are not used end, and the start behind them is answered" \
  '[ $status -eq 7 ] && [ -z "$out" ] && [ "$(secondary_lines)" = "secondary argc=2 [7] [behind]" ] &&
   eval "$hogs_ended"'
stop_first

if [ "$home" != linux ]; then
  faults="$(grep -h '^FAULT' "$work"/*/log 2>/dev/null)"
  check "the VM double saw no JNI call out of place" '[ -z "$faults" ]'
fi

finish
