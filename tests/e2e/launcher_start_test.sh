#!/usr/bin/env bash
# Starts the built launcher the way a user does, from a folder of its own, and
# checks what it prints and the exit code it ends with.
#   launcher_start_test.sh LAUNCHER [RUNNER...]
# RUNNER is the command that runs a Windows program here (wine64), if any.
set -u
launcher="$1"
shift
runner=("$@")
. "$(dirname "$0")/lib.sh"

name=tool
windows=false
if [[ "$launcher" == *.exe ]]; then
  name=tool.exe
  windows=true
else
  # Without a terminal the Linux launcher shows its texts on a desktop.
  unset DISPLAY WAYLAND_DISPLAY
fi
cp "$launcher" "$work/$name"
ini="$work/tool.ini"

# expect DESCRIPTION EXPECTED_OUTPUT EXPECTED_CODE [VAR=VALUE...]
expect() {
  local description="$1" expected="$2" code="$3"
  shift 3
  if $windows && [ -n "$expected" ]; then
    # The Windows C runtime writes text-mode line ends.
    expected="$(printf '%s' "$expected" | sed 's/$/\r/')"$'\n'
  fi
  local actual status
  (cd "$work" && env "$@" "${runner[@]}" "./$name" >"$work/out" 2>/dev/null)
  status=$?
  actual="$(cat "$work/out"; printf x)"
  actual="${actual%x}"
  if [ "$actual" != "$expected" ] || [ "$status" != "$code" ]; then
    fail "$description" "expected (exit $code): $(printf '%s' "$expected" | od -c | head -5)" \
      "actual   (exit $status): $(printf '%s' "$actual" | od -c | head -5)"
  else
    echo "ok: $description"
  fi
}

missing=$'Error: Main class was not specified in INI file. \n'
# Without a file the design's message comes first, and a line of its own
# names the file the launcher looked for.
shown_ini="$ini"
$windows && shown_ini="$(win "$ini")"
expect "no configuration file" \
  "${missing}Error: The configuration file $shown_ini does not exist. "$'\n' 255 LC_ALL=C.UTF-8
expect "no configuration file, German" \
  $'Error: Main class in der INI-Datei nicht spezifiziert. \n'"Error: Die Konfigurationsdatei $shown_ini existiert nicht. "$'\n' \
  255 LC_ALL=de_DE.UTF-8
expect "no configuration file, Spanish" \
  $'Error: La clase principal no fue especificada en archivo de INI. \n'"Error: El archivo de configuración $shown_ini no existe. "$'\n' \
  255 LC_ALL=es_ES.UTF-8

# A file that is read but names no main class is named with the keys and
# their section.
no_key="${missing}Error: The configuration file $shown_ini gives none of \"Main Class\", \"Main Jar\" and \"Main Module\" in section [Java Runtime Environment]. "$'\n'
printf '[Java Runtime Environment]\r\nMain Class=\r\n' > "$ini"
expect "empty main class" "$no_key" 255 LC_ALL=C.UTF-8

printf '[Java Runtime Environment]\nMain Class=com.example.Main\nJRE Path=%s\n' "$work/nothing" > "$ini"
expect "no runtime anywhere, and nobody to pick one" "" 255 LC_ALL=C.UTF-8 \
  QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/no-runtimes"

head -c 3000000 /dev/urandom > "$ini"
expect "a configuration file of binary junk" "$no_key" 255 LC_ALL=C.UTF-8

{
  printf '[Application]\n'
  for _ in $(seq 1 10000); do printf 'Padding=%0500d\n' 0; done
} > "$ini"
expect "a configuration file of five megabytes" "$no_key" 255 LC_ALL=C.UTF-8

finish
