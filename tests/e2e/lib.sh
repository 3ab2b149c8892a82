# Helpers the end-to-end scripts share. Source it after `set -u`:
#   . "$(dirname "$0")/lib.sh"
# It makes the scratch folder $work, removed on exit after the script's own
# at_exit (define one to clean up more), and counts failed checks in
# $failures; a script ends with `finish`.

work="$(mktemp -d)"
failures=0
at_exit() { :; }
trap 'at_exit; rm -rf "$work"' EXIT

# fail DESCRIPTION [DETAIL...]: reports a failed check with its details.
fail() {
  echo "FAIL: $1"
  shift
  [ $# -gt 0 ] && printf '  %s\n' "$@"
  failures=$((failures + 1))
}

# verdict DESCRIPTION: passes when the command before it succeeded. On a
# failure the script's show_details, if it has one, prints what it saw.
verdict() {
  local result=$?
  if [ "$result" -eq 0 ]; then
    echo "ok: $1"
  else
    fail "$1"
    declare -F show_details >/dev/null && show_details
  fi
  return 0
}

# check DESCRIPTION CONDITION: evaluates CONDITION, then gives the verdict.
check() {
  eval "$2"
  verdict "$1"
}

# has TEXT LINE: TEXT holds LINE as a whole line.
has() { grep -qxF -- "$2" <<<"$1"; }

# lines_are TEXT LINE...: TEXT is exactly these lines.
lines_are() {
  local text="$1"
  shift
  [ "$text" = "$(printf '%s\n' "$@")" ]
}

# in_order TEXT LINE...: the lines occur in TEXT in this order.
in_order() {
  local text="$1" line number previous=0
  shift
  for line in "$@"; do
    number="$(grep -nxF -- "$line" <<<"$text" | head -1 | cut -d: -f1)"
    [ -n "$number" ] && [ "$number" -gt "$previous" ] || return 1
    previous="$number"
  done
}

# win PATH: the Windows name of a path here (wine maps the root to Z:).
win() { printf 'Z:%s' "${1//\//\\}"; }

# double_launch [VAR=VALUE...] -- [ARGS...]: one start of $app/tool.exe from
# $app through ${runner[@]} within a minute, with the Windows VM double's log
# and script in $work/$name. Sets $status, $out and $err (without CRs) and
# $log; a call the double did not expect, or a broken JNI rule, fails.
double_launch() {
  local variables=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do variables+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  : >"$work/$name/vm.log"
  (cd "$app" && env "${variables[@]}" JVM_DOUBLE_LOG="$(win "$work/$name/vm.log")" \
    JVM_DOUBLE_SCRIPT="$(win "$work/$name/script")" \
    timeout -k 5 60 "${runner[@]}" "$app/tool.exe" "$@" >"$app/.out" 2>"$app/.err" </dev/null)
  status=$?
  out="$(tr -d '\r' <"$app/.out")"
  err="$(tr -d '\r' <"$app/.err")"
  log="$(cat "$work/$name/vm.log")"
  if grep -q '^FAULT' <<<"$log"; then
    fail "$name: the VM double saw a fault: $(grep '^FAULT' <<<"$log")"
  fi
}

# The decision trace: every line it writes starts with one of these. A
# warning about a configured value the launcher does not understand comes
# between them on standard error as well.
trace_line='^(launcher [0-9][^ ]*$|Warning: |configuration file: |\[[A-Za-z ]+\] |JRE Path comes from |source |no Maximum Version: |root |entry |runtime homes of |runtime home |sorted candidates: |preferred version |no preferred version matched|chosen VM library: |no VM library found$)'

# trace_problems TRACE_FILE EXPECTED_LIBRARY PATTERN...: adds to the array
# `problems` what is wrong with a trace: the library it chose (none when
# EXPECTED_LIBRARY is empty), a line up to
# the choice that is no trace line (what a started VM prints after it is its
# own), and each extended regular expression that matches no line.
trace_problems() {
  local trace="$1" expected="chosen VM library: $2" chosen pattern
  [ -n "$2" ] || expected="no VM library found"
  shift 2
  chosen="$(grep -E '^(chosen VM library: |no VM library found$)' "$trace" | tail -1)"
  [ "$chosen" = "$expected" ] || problems+=("chose: ${chosen:-nothing}")
  sed -E '/^(chosen VM library: |no VM library found$)/q' "$trace" | grep -vE "$trace_line" >"$work/stray" &&
    problems+=("not a trace line: $(head -1 "$work/stray")")
  for pattern in "$@"; do
    grep -qE -- "$pattern" "$trace" || problems+=("no trace line matches: $pattern")
  done
}

# finish: the script's exit status, 0 when every check passed.
finish() { [ "$failures" -eq 0 ]; }

# wait_until CONDITION: evaluates CONDITION every tenth of a second until it
# holds. A test waits for a state of the program it drives this way, never
# for a fixed time: on a busy machine a VM's start may take many seconds.
# The ceiling of five minutes only ends a wait for a state that never comes.
wait_until() {
  local deadline=$((SECONDS + 300))
  until eval "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
