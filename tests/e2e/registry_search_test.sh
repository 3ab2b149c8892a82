#!/usr/bin/env bash
# Registers runtimes in the test prefix's registry with `reg add`, lays their
# homes out as folders holding files named like the VM libraries, starts the
# launcher beside a test INI with the decision trace on, and checks the VM
# library it chose for each configuration.
#   registry_search_test.sh LAUNCHER RUNNER...
# RUNNER runs a Windows program in the test prefix (wine-run.sh PREFIX).
# The launcher fails after the search here, when it tries to load an empty
# file; only what the search decided and printed is checked.
set -u
launcher="$1"
shift
runner=("$@")
. "$(dirname "$0")/lib.sh"

roots=('HKLM\Software\JavaSoft' 'HKLM\Software\JRockit')
clear_registry() {
  for root in "${roots[@]}"; do
    "${runner[@]}" reg delete "$root" /f >/dev/null 2>&1
  done
}
at_exit() { clear_registry; }
cp "$launcher" "$work/tool.exe"

# A file that starts like a PE image for the machine given as two bytes,
# little-endian: the header is all the processor check reads.
pe_image() {
  local machine="$1" file="$2"
  {
    printf 'MZ'
    head -c 58 /dev/zero
    printf '\x40\x00\x00\x00PE\x00\x00'
    printf '%b' "$machine"
    head -c 18 /dev/zero
  } >"$file"
}

# home FOLDER VM-LIBRARY... : a runtime home holding empty VM library files.
home() {
  local folder="$work/rt/$1"
  shift
  for library in "$@"; do
    mkdir -p "$(dirname "$folder/$library")"
    : >"$folder/$library"
  done
}

home jre15 bin/client/jvm.dll
home jre16 bin/client/jvm.dll bin/server/jvm.dll
home jdk16 jre/bin/client/jvm.dll
home jrockit16 bin/jrockit/jvm.dll
home jdk17 bin/server/jvm.dll
pe_image '\x64\x86' "$work/rt/jdk17/bin/server/jvm.dll"
home jdk21-x86 bin/server/jvm.dll
pe_image '\x4c\x01' "$work/rt/jdk21-x86/bin/server/jvm.dll"

register() {
  "${runner[@]}" reg add "HKLM\\Software\\$1\\$2" /v JavaHome /d "$3" /f >/dev/null
}

clear_registry
register 'JavaSoft\Java Runtime Environment' 1.5.0_12 "$(win "$work/rt/jre15")"
register 'JavaSoft\Java Runtime Environment' 1.6.0_10 "$(win "$work/rt/jre16")\\"
register 'JavaSoft\Java Development Kit' 1.6.0_10 "$(win "$work/rt/jdk16")"
register 'JavaSoft\Java Runtime Environment' 1.6.0_99 ''
register 'JRockit\Java Runtime Environment' 1.6.0_05 "$(win "$work/rt/jrockit16")"
register 'JavaSoft\JDK' 17.0.2 "$(win "$work/rt/jdk17")"
register 'JavaSoft\JDK' 21.0.1 "$(win "$work/rt/jdk21-x86")"
"${runner[@]}" reg add 'HKLM\Software\JRockit\Java Development Kit' /f >/dev/null

# expect DESCRIPTION EXPECTED-LIBRARY INI-LINE... [-- TRACE-PATTERN...]
# Checks the chosen library (none when EXPECTED-LIBRARY is empty), that
# every line on standard error is a trace line (the trace ends with the
# choice, after which the launcher fails to load an empty file), that the
# trace changes nothing on standard output, that nothing is written to
# standard error without the trace, and that each extended regular
# expression after "--" matches a trace line.
expect() {
  local description="$1" expected="$2"
  shift 2
  local lines=() patterns=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do lines+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  patterns=("$@")
  { printf '[Java Runtime Environment]\r\nMain Class=com.example.Main\r\n'
    for line in "${lines[@]}"; do printf '%s\r\n' "$line"; done
  } >"$work/tool.ini"
  (cd "$work" && QV_LAUNCHER_TRACE=1 "${runner[@]}" ./tool.exe >"$work/out" 2>"$work/err")
  (cd "$work" && "${runner[@]}" ./tool.exe >"$work/out.plain" 2>"$work/err.plain")
  tr -d '\r' <"$work/err" >"$work/trace"
  local problems=()
  trace_problems "$work/trace" "$expected" "${patterns[@]}"
  # Without a runtime the missing-runtime message follows the trace.
  if [ -n "$expected" ]; then
    grep -qE '^(chosen VM library: |no VM library found$)' <(tail -1 "$work/trace") ||
      problems+=("the trace goes on after the choice: $(tail -1 "$work/trace")")
    [ -s "$work/err.plain" ] && problems+=("standard error without the trace: $(head -1 "$work/err.plain")")
  fi
  cmp -s "$work/out" "$work/out.plain" || problems+=("the trace changed standard output")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $description"
  else
    fail "$description" "${problems[@]}"
    sed 's/^/  | /' "$work/trace"
  fi
}

rt="$(win "$work/rt")"
expect "a kit before a runtime of its version; its embedded runtime is taken" \
  "$rt\\jdk16\\jre\\bin\\client\\jvm.dll" 'Maximum Version=1.6' \
  -- '^sorted candidates: 1\.6\.0\.10 [^ ]*jdk16\\jre\\, 1\.6\.0\.10 [^ ]*jre16\\, 1\.5\.0\.12 [^ ]*jre15\\$'
expect "preferred versions outrank the order" \
  "$rt\\jre15\\bin\\client\\jvm.dll" 'Maximum Version=1.6' 'Preferred versions=1.5;1.6' \
  -- '^preferred version "1\.5" chose 1\.5\.0\.12 '
expect "preferred versions that match nothing leave the first sorted" \
  "$rt\\jdk16\\jre\\bin\\client\\jvm.dll" 'Maximum Version=1.6' 'Preferred versions=1.4'
expect "only_JRE never reads the kits" \
  "$rt\\jre16\\bin\\client\\jvm.dll" 'Maximum Version=1.6' 'JVM Source=only_JRE' \
  -- '^root Software\\JavaSoft\\Java Development Kit\\: not read, its kind is not wanted$'
expect "favor_JRE with favor_sun puts JavaSoft runtimes first" \
  "$rt\\jre16\\bin\\client\\jvm.dll" 'Maximum Version=1.6' 'JVM Source=favor_JRE' 'VM Provider=favor_sun'
expect "VM Provider jrockit reads the JRockit roots only" \
  "$rt\\jrockit16\\bin\\jrockit\\jvm.dll" 'Maximum Version=1.6' 'VM Provider=jrockit'
expect "server: a home without the server VM is no candidate" \
  "$rt\\jre16\\bin\\server\\jvm.dll" 'Maximum Version=1.6' 'JVM Type=server' \
  -- 'jdk16\\jre\\, VM library none: rejected, no fitting VM library$'
expect "favor_server under the runtime root: tested as default, loaded as server" \
  "$rt\\jre16\\bin\\server\\jvm.dll" 'Maximum Version=1.6' 'JVM Type=favor_server' 'JVM Source=only_JRE' \
  -- 'Runtime Environment\\1\.6\.0_10: .*: candidate, favored yes, server VM no$'
expect "the version window" \
  "$rt\\jre15\\bin\\client\\jvm.dll" 'Minimum Version=1.5' 'Maximum Version=1.5.0_12' \
  -- '1\.6\.0_10: .*rejected, outside the window 1\.5\.0\.0 to 1\.5\.0\.12$'
expect "an empty root and an empty JavaHome add nothing" \
  "$rt\\jdk16\\jre\\bin\\client\\jvm.dll" 'Maximum Version=1.6' 'VM Provider=any' \
  -- '^root Software\\JRockit\\Java Development Kit\\: 0 subkeys$' \
  '1\.6\.0_99: .*home not read, VM library none: rejected, JavaHome is empty$' \
  '^sorted candidates: 1\.6\.0\.10 [^,]*, 1\.6\.0\.10 [^,]*, 1\.6\.0\.5 [^,]*, 1\.5\.0\.12 [^,]*$'
for maximum in '' 'Maximum Version=ANY'; do
  expect "no maximum (${maximum:-absent}): no registered runtime is taken" "" ${maximum:+"$maximum"} \
    -- '^no Maximum Version: registered runtimes are not considered$' \
    '^source registered runtimes: none usable$'
done
expect "newer kits are their own home; a 32-bit library is skipped" \
  "$rt\\jdk17\\bin\\server\\jvm.dll" 'Maximum Version=any' \
  -- 'JDK\\21\.0\.1: .*jdk21-x86\\bin\\server\\jvm\.dll: rejected, VM library built for another processor$'

finish
