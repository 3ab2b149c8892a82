#!/usr/bin/env bash
# Makes branded copies of built Windows launchers, as a user brands the
# released ones: an icon of their own, every version string (with letters
# beyond ASCII) and the execution level. The release build's start-to-end
# tests run on these copies, so that what a user ships is what they test.
#   brand_copies.sh FOLDER ICON EXE... -- BRAND_COMMAND...
set -u
folder="$1" icon="$2"
shift 2
executables=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do executables+=("$1"); shift; done
shift
rm -rf "$folder"
mkdir -p "$folder"
for executable in "${executables[@]}"; do
  copy="$folder/$(basename "$executable")"
  cp "$executable" "$copy"
  # The tool runs in the folder with the files named relative to it, which
  # a Windows build under wine reads as well as a Linux one.
  cp "$icon" "$folder/app.ico"
  (cd "$folder" && "$@" "$(basename "$copy")" --set-icon app.ico \
    --set-version-string CompanyName "Exämple Ltd" --set-version-string ProductName "Nötes 日本" \
    --set-version-string FileDescription "Nötes, the notes program" \
    --set-version-string LegalCopyright "© 2026 Exämple" \
    --set-version-string OriginalFilename "Notes.exe" --set-version-string InternalName "Notes" \
    --set-file-version 2.1.0.7 --set-product-version 2.1 \
    --set-requested-execution-level asInvoker) || { echo "FAIL: branding $copy"; exit 1; }
  rm -f "$folder/app.ico"
  cmp -s "$executable" "$copy" && { echo "FAIL: $copy is not branded"; exit 1; }
  echo "ok: $copy branded"
done
