#!/usr/bin/env bash
# The Linux launcher with no runtime to be found: the message and the
# download address, the prompt for a runtime folder on a terminal (driven
# through a pseudo-terminal), the write-back of "JRE Path" and the start of
# the real VM from the picked folder; then the failure check's question.
#   linux_prompt_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }
. "$(dirname "$0")/lib.sh"
session="$(dirname "$0")/pty_session.py"
export LC_ALL=C.UTF-8
# Starts without a terminal would show their texts in a desktop's dialog.
unset DISPLAY WAYLAND_DISPLAY
# No runtime is found anywhere: the runtime index looks into an empty folder.
mkdir -p "$work/no-runtimes"
export QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes"

# prepare NAME [EXTRA_INI_LINES]: a fresh application folder and a per-user
# base folder that does not exist yet.
prepare() {
  app="$work/$1"
  mkdir -p "$app"
  cp "$launcher" "$app/tool"
  cp "$probe_jar" "$app/probe.jar"
  printf '[Java Runtime Environment]\nMain Class=probe.Echo\nMinimum Version=1.6\n%s\n' "${2:-}" >"$app/tool.ini"
  printf '[Product Information]\nProduct Name=Probe: App\nProduct Code={42}\n[Class Path]\nClass Path=probe.jar\n' >>"$app/tool.ini"
  export XDG_CONFIG_HOME="$app/fresh/config"
  per_user="$XDG_CONFIG_HOME/Probe App/{42}/tool.ini"
}

# on_terminal [WAIT_FOR ANSWER]...: one start on a pseudo-terminal, from the
# application folder; sets $status and $transcript (line ends as terminals
# write them, CR removed).
on_terminal() {
  (cd "$app" && python3 "$session" "$app/transcript" "$@" -- ./tool)
  status=$?
  transcript="$(tr -d '\r' <"$app/transcript")"
}

show_details() {
  echo "  exit=$status"
  echo "  transcript: ${transcript:0:3000}"
  [ -f "$per_user" ] && echo "  per-user file: $(cat "$per_user")"
}

message='The Java Runtime Environment (JRE) was not found. Please  download and install a JRE (minimum version 1.6) from:'
link=$'\e]8;;https://www.java.com/download/\e\\https://www.java.com/download/\e]8;;\e\\'
prompt='Java runtime folder (empty input cancels): '

prepare pick
on_terminal "$prompt" "$work\\n" "$prompt" "$jdk\\n"
check "a wrong folder, then a JDK: the run goes on to the real VM" '[ $status -eq 0 ] &&
  in_order "$transcript" "$message" "$link" "${prompt}$work" \
    "No fitting Java VM library was found in $work." "${prompt}$jdk" "argc=0" "java.home=$jdk"'
check "the picked folder is remembered in a per-user folder made for it" \
  'lines_are "$(cat "$per_user")" "[Java Runtime Environment]" "JRE Path=$jdk/"'
on_terminal
check "the next start finds the remembered runtime without asking" '[ $status -eq 0 ] &&
  has "$transcript" "java.home=$jdk" && ! grep -qF "$message" <<<"$transcript"'

prepare relative
ln -s "$jdk" "$app/runtime"
on_terminal "$prompt" "runtime\\n"
check "a relative folder is remembered as an absolute one" '[ $status -eq 0 ] &&
  lines_are "$(cat "$per_user")" "[Java Runtime Environment]" "JRE Path=$app/runtime/"'

# Folder names the configuration file cannot say as they are: one that
# ends in a blank is taken as typed and remembered; one whose name holds a
# reference to a set variable serves this start and is not remembered, since
# the next start would read another folder.
prepare blank
ln -s "$jdk" "$app/jdk "
on_terminal "$prompt" "$app/jdk \\n"
check "a folder whose name ends in a blank is taken as typed and remembered as such" '[ $status -eq 0 ] &&
  lines_are "$(cat "$per_user")" "[Java Runtime Environment]" "JRE Path=$app/jdk /"'
on_terminal
check "and the next start finds it" '[ $status -eq 0 ] && has "$transcript" "java.home=$jdk"'
prepare percent
ln -s "$jdk" "$app/jdk %HOME% x"
on_terminal "$prompt" "$app/jdk %HOME% x\\n"
check "a folder named with %HOME% runs now, is not remembered, and the user is told" '[ $status -eq 0 ] &&
  has "$transcript" "java.home=$jdk" && [ ! -e "$per_user" ] &&
  has "$transcript" "The folder $app/jdk %HOME% x/ is used for this start only: the next start would read its name as $app/jdk $HOME x/."'

prepare nohome
saved_home="$HOME"
unset HOME XDG_CONFIG_HOME
on_terminal "$prompt" "$jdk\\n"
export HOME="$saved_home"
check "without HOME and XDG_CONFIG_HOME a picked folder runs now and the user is told it is not remembered" '[ $status -eq 0 ] &&
  has "$transcript" "java.home=$jdk" && [ ! -e "$app/fresh" ] &&
  has "$transcript" "The folder $jdk/ is used for this start only: without a usable XDG_CONFIG_HOME or HOME there is no per-user folder to remember it in."'

prepare server 'JVM Type=server'
mkdir -p "$app/client-only/lib/client" && touch "$app/client-only/lib/client/libjvm.so"
on_terminal "$prompt" "$app/client-only\\n" "$prompt" "\\n"
check "a server request turns down a folder without a server VM; empty input cancels" '[ $status -eq 255 ] &&
  has "$transcript" "No fitting Java VM library was found in $app/client-only." &&
  [ ! -e "$app/fresh" ]'

prepare end
on_terminal "$prompt" "\\x04"
check "the end of input cancels and writes nothing" '[ $status -eq 255 ] && [ ! -e "$app/fresh" ]'

prepare script
(cd "$app" && ./tool </dev/null >"$app/stdout" 2>"$app/stderr")
status=$?
transcript="$(cat "$app/stderr")"
check "without a terminal: the message and the plain address on standard error, exit -1" '[ $status -eq 255 ] &&
  lines_are "$transcript" "$message" "https://www.java.com/download/" && [ ! -s "$app/stdout" ] &&
  [ ! -e "$app/fresh" ]'

# The failure check's question, with the runtime configured.
question='or just press Enter to ignore the exception and continue: '
failing() {
  prepare "$1" "JRE Path=$jdk"
  sed -i 's/probe.Echo/probe.Throws/; s/^\[Class Path\]/[Application]\nFailure Check=Yes\n&/' "$app/tool.ini"
}
failing stop
on_terminal "$question" "s\\n"
check "an uncaught exception on a terminal: S stops the application with -1" '[ $status -eq 255 ] &&
  in_order "$transcript" "main runs" "Exception in thread \"main\" java.lang.IllegalStateException: thrown by main"'
# With the opt-in exit code, Stop still gives -1 and Ignore gives java's 1.
failing stop_fail_on_exception
sed -i 's/^Failure Check=Yes$/&\nFail On Exception=yes/' "$app/tool.ini"
on_terminal "$question" "s\\n"
check "Fail On Exception: S still stops the application with -1" '[ $status -eq 255 ]'
failing ignore_fail_on_exception
sed -i 's/^Failure Check=Yes$/&\nFail On Exception=yes/' "$app/tool.ini"
on_terminal "$question" "\\n"
check "Fail On Exception: Enter goes on, and the run ends with 1 as with java" '[ $status -eq 1 ]'
failing ignore
on_terminal "$question" "\\n"
check "an uncaught exception on a terminal: Enter ignores it and the run ends with 0; the trace shows once" '[ $status -eq 0 ] &&
  grep -qF "$question" <<<"$transcript" && [ "$(grep -c "thrown by main" <<<"$transcript")" -eq 1 ]'
for answer in sigue skip; do
  failing "unknown-$answer"
  on_terminal "$question" "$answer\\n" "$question" "\\n"
  check "an answer it does not know (\"$answer\") asks again; Enter then goes on" '[ $status -eq 0 ] &&
    [ "$(grep -cF "$question" <<<"$transcript")" -eq 2 ]'
done
failing unasked
(cd "$app" && ./tool </dev/null >"$app/stdout" 2>"$app/stderr")
status=$?
transcript="$(cat "$app/stderr")"
check "an uncaught exception without a terminal is not asked about and the run goes on" '[ $status -eq 0 ] &&
  ! grep -qF "$question" <<<"$transcript" && grep -q "thrown by main" <<<"$transcript"'

finish
