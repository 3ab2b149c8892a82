#!/usr/bin/env bash
# Checks the Windows launcher's image: processor, console subsystem, stack
# reserve, the large-address-aware flag (i686) and that it imports from
# system DLLs only, so it runs as one file. Given the console launcher as
# well, it checks the windowed launcher: the windows subsystem, and the very
# imports of the console launcher.
#   check_pe_image.sh LAUNCHER.EXE i686|x86_64 [CONSOLE_LAUNCHER.EXE]
set -u
image="$1"
processor="$2"
console="${3:-}"
headers="$(x86_64-w64-mingw32-objdump -p "$image")" || exit 1
failures=0
require() {
  if grep -qE "$2" <<<"$headers"; then
    echo "ok: $1"
  else
    echo "FAIL: $1"
    failures=$((failures + 1))
  fi
}
if [ "$processor" = i686 ]; then
  require "i386 machine" 'file format pei-i386'
  require "large address aware" 'large address aware'
else
  require "x86-64 machine" 'file format pei-x86-64'
fi
if [ -n "$console" ]; then
  require "windows subsystem" 'Subsystem[[:space:]]+00000002'
else
  require "console subsystem" 'Subsystem[[:space:]]+00000003'
fi
require "1 MB stack reserve" 'SizeOfStackReserve[[:space:]]+0*100000$'

system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|comctl32|comdlg32|ole32|oleaut32|msvcrt|ws2_32|shlwapi|version|api-ms-win-.*)\.dll$'
while read -r dll; do
  if grep -qiE "$system_dlls" <<<"$dll"; then
    echo "ok: imports $dll"
  else
    echo "FAIL: imports $dll, which is not a system DLL"
    failures=$((failures + 1))
  fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
if [ -n "$console" ]; then
  # The functions each imports, by DLL, in order.
  imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n '/^The Import Tables/,/^The /p' |
    grep -E 'DLL Name:|^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_]' |
    awk '{print $NF}' | sort; }
  if [ "$(imports "$image")" = "$(imports "$console")" ] && [ -n "$(imports "$image")" ]; then
    echo "ok: the console launcher's imports"
  else
    echo "FAIL: imports differ from the console launcher's:"
    diff <(imports "$console") <(imports "$image") | head -20
    failures=$((failures + 1))
  fi
fi
[ "$failures" -eq 0 ]
