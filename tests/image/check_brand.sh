#!/usr/bin/env bash
# Brands a copy of a Windows launcher with the brand tool and reads it back
# apart from the tool: the icon images with icoutils, the version record with
# read_version.py, the headers and sections with pe_layout.py and objdump.
# Everything but the icon, the version record and the execution level must
# be the unbranded file's: other resources, sections, subsystem, imports.
# Then each bad input must be refused with its message and exit status, the
# executable left byte for byte as it was. A branded launcher is signed and
# verified with a throwaway certificate, after which the tool must refuse
# it; an x86_64 launcher, branded and signed, is also run under wine (it
# must start and miss its configuration).
#   check_brand.sh LAUNCHER.EXE BRAND_COMMAND...
# BRAND_COMMAND is the tool, such as build/linux/brand, or the Windows one
# through wine: bash tests/wine/wine-run.sh PREFIX build/windows-x64/brand.exe.
# The wine prefix for running the launcher is $LAUNCHER_WINEPREFIX, or a
# new one in the scratch folder.
set -u
plain="$(realpath "$1")"
shift
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/lib.sh"
for tool in wrestool icotool python3 x86_64-w64-mingw32-objdump sha256sum osslsigncode openssl; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
# The command's words that name files are made absolute: the tool runs in
# the scratch folder, with the files it edits named relative to it, which
# a Windows build under wine reads as well as a Linux one.
brand=()
for word in "$@"; do
  if [ -e "$word" ]; then brand+=("$(realpath "$word")"); else brand+=("$word"); fi
done
layout() { python3 "$here/pe_layout.py" "$@"; }
# field LAYOUT KEY: the value of KEY (such as section..rsrc) in pe_layout.py's output.
field() { awk -v key="$2=" 'index($0, key) == 1 { print substr($0, length(key) + 1) }' <<<"$1"; }
machine="$(layout "$plain" | sed -n 's/^machine=//p')"
echo "checking ${brand[*]} on $plain ($machine)"

# run_brand ARGS...: the tool in the scratch folder; sets $status, $out, $err.
run_brand() {
  (cd "$work" && "${brand[@]}" "$@" >"$work/.out" 2>"$work/.err" </dev/null)
  status=$?
  out="$(tr -d '\r' <"$work/.out")"
  err="$(tr -d '\r' <"$work/.err")"
}
show_details() {
  echo "  exit status $status"
  [ -n "$out" ] && echo "  stdout: $out"
  [ -n "$err" ] && echo "  stderr: $err"
  return 0
}

# The icon: bitmaps of 16, 32 and 48 pixels and PNG images of 64 and 256.
python3 "$here/make_icon.py" "$work/icon.ico" 16 32 48 64p 256
version_options=(
  --set-version-string CompanyName "Exämple Ltd"
  --set-version-string FileDescription "Notes, with \"quotes\""
  --set-version-string ProductName "Notes"
  --set-version-string LegalCopyright "© 2026 Exämple 日本"
  --set-version-string OriginalFilename "Notes.exe"
  --set-version-string Comments "日本語 ü ©"
  --set-file-version 2.1.0.7 --set-product-version 2.1
)
options=(--set-icon icon.ico "${version_options[@]}" --set-requested-execution-level requireAdministrator)
cp "$plain" "$work/app.exe"
run_brand app.exe "${options[@]}"
check "the tool brands the executable and says nothing" '[ "$status" -eq 0 ] && [ -z "$out$err" ]'
branded="$work/app.exe"

wrestool -x -t 14 "$branded" >"$work/got.ico" 2>/dev/null
check "the icon group and its images are the icon's, byte for byte" \
  '[ -s "$work/got.ico" ] && cmp -s -n "$(stat -c %s "$work/icon.ico")" "$work/got.ico" "$work/icon.ico"'
# icotool names what it extracts after the icon file: both are icon.ico.
mkdir -p "$work/got" "$work/want"
cp "$work/got.ico" "$work/got/icon.ico"
cp "$work/icon.ico" "$work/want/icon.ico"
check "icotool reads the same five images from both" \
  '(cd "$work/got" && icotool -x icon.ico) && (cd "$work/want" && icotool -x icon.ico) &&
  [ "$(ls "$work/want" | wc -l)" -eq 6 ] && diff -r -x icon.ico "$work/got" "$work/want" >/dev/null'

version() { wrestool -x --raw -t 16 "$1" >"$work/version" && python3 "$here/read_version.py" "$work/version"; }
# The language list of a record: the value of its Translation block.
translation() {
  wrestool -x --raw -t 16 "$1" | python3 -c '
import sys
data = sys.stdin.buffer.read()
at = data.find("Translation\0".encode("utf-16-le"))
value = (at + 24 + 3) & ~3
print(data[value:value + 4].hex() if at >= 0 else "none")'
}
plain_version="$(version "$plain")"
branded_version="$(version "$branded")"
# The launcher's keys keep their places and the values given; the new ones
# follow in the order they were given. The launcher is one built with the
# default branding, which has neither a company name nor a copyright.
check "the version record holds every value given, and the launcher's other strings" \
  'lines_are "$branded_version" FixedFileVersion=2.1.0.7 FixedProductVersion=2.1.0.0 \
    "FileDescription=Notes, with \"quotes\"" FileVersion=2.1.0.7 \
    "$(grep "^InternalName=" <<<"$plain_version")" OriginalFilename=Notes.exe ProductName=Notes \
    ProductVersion=2.1 "CompanyName=Exämple Ltd" "LegalCopyright=© 2026 Exämple 日本" "Comments=日本語 ü ©"'
check "the version record keeps its language list" \
  '[ "$(translation "$branded")" = "$(translation "$plain")" ] && [ "$(translation "$plain")" != none ]'

manifest() { wrestool -x --raw -t 24 "$1"; }
check "the manifest requests the new level and is otherwise the launcher's, byte for byte" \
  'grep -q "<requestedExecutionLevel level=\"requireAdministrator\"" <<<"$(manifest "$branded")" &&
  cmp -s <(manifest "$branded" | sed "s/level=\"requireAdministrator\"/level=\"asInvoker\"/") <(manifest "$plain")'

# Every other resource, dialogs and string tables in each language among
# them, is the launcher's.
others() { wrestool -l "$1" | grep -vE -- '--type=(3|14|16|24) ' | sed 's/ \[.*//'; }
check "the other resources are the same list" \
  '[ -n "$(others "$plain" | grep -- "--type=5 ")" ] && [ -n "$(others "$plain" | grep -- "--type=6 ")" ] &&
  [ "$(others "$branded")" = "$(others "$plain")" ]'
same_resources() {
  local entry
  while read -r entry; do
    # shellcheck disable=SC2086
    cmp -s <(wrestool -x --raw $entry "$plain") <(wrestool -x --raw $entry "$branded") ||
      { echo "  differs: $entry"; return 1; }
  done < <(others "$plain")
}
check "every other resource keeps its bytes" 'same_resources'

plain_layout="$(layout "$plain")"
branded_layout="$(layout "$branded")"
sections() { grep '^section\.' <<<"$1" | cut -d= -f1 | sed 's/^section\.//'; }
same_sections() {
  local name
  for name in $(sections "$plain_layout"); do
    [ "$name" = .rsrc ] && continue
    cmp -s <(layout "$plain" --section "$name") <(layout "$branded" --section "$name") ||
      { echo "  differs: $name"; return 1; }
    if [ "$name" != .reloc ]; then
      [ -n "$(field "$plain_layout" "section.$name")" ] &&
        [ "$(field "$plain_layout" "section.$name")" = "$(field "$branded_layout" "section.$name")" ] ||
        { echo "  moved: $name"; return 1; }
    fi
  done
}
check "every section but .rsrc keeps its bytes, and all but .reloc their places" \
  '[ "$(sections "$branded_layout")" = "$(sections "$plain_layout")" ] && same_sections'
rsrc="$(field "$branded_layout" section..rsrc)"
reloc="$(field "$branded_layout" section..reloc)"
IFS=, read -r rsrc_rva rsrc_size rsrc_raw rsrc_raw_size <<<"$rsrc"
IFS=, read -r reloc_rva reloc_size reloc_raw reloc_raw_size <<<"$reloc"
check ".rsrc grew and .reloc follows it in the file and in memory" \
  '[ $((16#$rsrc_size)) -gt $((16#$(field "$plain_layout" section..rsrc | cut -d, -f2))) ] &&
  [ $((16#$reloc_raw)) -eq $((16#$rsrc_raw + 16#$rsrc_raw_size)) ] &&
  [ $((16#$reloc_rva)) -eq $(((16#$rsrc_rva + 16#$rsrc_size + 0xFFF) / 0x1000 * 0x1000)) ]'
check "the data directories point at .rsrc and .reloc, the others as they were" \
  '[ "$(field "$branded_layout" directory.2)" = "$rsrc_rva,$rsrc_size" ] &&
  [ "$(field "$branded_layout" directory.5)" = "$reloc_rva,$(field "$plain_layout" directory.5 | cut -d, -f2)" ] &&
  [ "$(grep "^directory" <<<"$branded_layout" | grep -vE "^directory\.(2|5)=")" = \
    "$(grep "^directory" <<<"$plain_layout" | grep -vE "^directory\.(2|5)=")" ]'
check "the checksum, SizeOfImage and the initialized data size are right, and the file ends at .reloc" \
  'grep -qE "^checksum=([0-9a-f]+) computed=\1$" <<<"$branded_layout" &&
  grep -qE "^size_of_image=([0-9a-f]+) expected=\1$" <<<"$branded_layout" &&
  grep -qE "^size_of_initialized_data=([0-9a-f]+) sum=\1$" <<<"$branded_layout" &&
  grep -qE "^file_end=([0-9a-f]+) last_section_end=\1$" <<<"$branded_layout" &&
  grep -qE "^checksum=([0-9a-f]+) computed=\1$" <<<"$plain_layout"'
# What objdump says of the headers, the imports and the base relocations,
# but for the fields branding sets and the resource tree.
headers() {
  x86_64-w64-mingw32-objdump -p "$1" | sed '/^The .rsrc Resource Directory section/,$d' | grep -vE \
    '^(CheckSum|SizeOfImage|SizeOfInitializedData)[[:space:]]|^Entry [25] |^[[:space:]]*$|file format'
}
plain_headers="$(headers "$plain")"
check "the headers, subsystem, imports and relocations are the launcher's" \
  '[ "$(headers "$branded")" = "$plain_headers" ] && grep -q "^Subsystem" <<<"$plain_headers" &&
  grep -q "DLL Name: KERNEL32.dll" <<<"$plain_headers" && grep -q "DIR64\|HIGHLOW" <<<"$plain_headers"'

cp "$plain" "$work/again.exe"
run_brand again.exe "${options[@]}"
check "the same branding gives the same bytes" '[ "$status" -eq 0 ] && cmp -s "$work/again.exe" "$branded"'
run_brand again.exe "${options[@]}"
check "branding the branded file again changes nothing" '[ "$status" -eq 0 ] && cmp -s "$work/again.exe" "$branded"'

# A lone PNG image, and names outside ASCII.
python3 "$here/make_icon.py" --png "$work/Ícono 日本.png" 256
cp "$plain" "$work/Nötes 日本.exe"
run_brand "Nötes 日本.exe" --set-icon "Ícono 日本.png" --set-version-string ProductName "Nötes"
wrestool -x --raw -t 3 "$work/Nötes 日本.exe" >"$work/png.got" 2>/dev/null
check "a PNG image becomes the icon, in files named outside ASCII" \
  '[ "$status" -eq 0 ] && cmp -s "$work/png.got" "$work/Ícono 日本.png" &&
  [ "$(wrestool -l -t 14 "$work/Nötes 日本.exe" | wc -l)" -eq 1 ] &&
  grep -qx "ProductName=Nötes" <<<"$(version "$work/Nötes 日本.exe")"'

# Bad input: the message names the file and the fault, the status says
# what failed, and the executable is unchanged, with nothing left beside it.
printf 'not an icon\n' >"$work/text.ico"
truncate -s 17M "$work/huge.ico"
python3 -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<HHH", 0, 1, 300) + bytes(16 * 300))' \
  >"$work/many.ico"
printf '#!/bin/sh\necho not an executable\n' >"$work/text.exe"
head -c 4000 "$plain" >"$work/cut.exe"
head -c $((16#$(field "$plain_layout" section..rsrc | cut -d, -f3) + 100)) "$plain" >"$work/cut_rsrc.exe"
{ cat "$plain"; printf 'appended data'; } >"$work/appended.exe"
cp "$plain" "$work/far.exe"
printf '\xff\xff\xff\x7f' | dd of="$work/far.exe" bs=1 seek=60 conv=notrunc 2>/dev/null
cp "$plain" "$work/readonly.exe"
chmod a-w "$work/readonly.exe"
cp "$plain" "$work/target.exe"
refusals=(
  "1|brand: text.ico: not an icon: it is neither an .ico file nor a PNG image|target.exe --set-icon text.ico"
  "1|brand: huge.ico: too large for an icon: 17825792 bytes (at most 16 MB)|target.exe --set-icon huge.ico"
  "1|brand: many.ico: too many images for an icon: 300 (at most 256)|target.exe --set-icon many.ico"
  "1|brand: missing.ico: no such file|target.exe --set-icon missing.ico"
  "1|brand: missing.exe: no such file|missing.exe --set-icon icon.ico"
  "1|brand: text.exe: not a PE file: it does not start with \"MZ\"|text.exe --set-icon icon.ico"
  "1|brand: cut.exe: damaged: section .text lies outside the file|cut.exe --set-icon icon.ico"
  "1|brand: cut_rsrc.exe: damaged: section .rsrc lies outside the file|cut_rsrc.exe --set-icon icon.ico"
  "1|brand: far.exe: not a PE file: no \"PE\" signature where its DOS header points|far.exe --set-icon icon.ico"
  "1|brand: appended.exe: layout not supported: it holds 13 bytes after its last section (debug symbols or appended data), which the tool would not know how to move; brand a stripped build, and append data after branding|appended.exe --set-icon icon.ico"
  "1|brand: readonly.exe: read-only: make it writable to brand it|readonly.exe --set-icon icon.ico"
  "2|brand: unknown option --set-title|target.exe --set-title x"
  "2|brand: --set-file-version takes one to four numbers of at most 65535 separated by dots, not \"2.1.70000\"|target.exe --set-file-version 2.1.70000"
  "2|brand: unknown execution level \"admin\": it is asInvoker, highestAvailable or requireAdministrator|target.exe --set-requested-execution-level admin"
  "2|brand: no executable given|--set-icon icon.ico"
)
refused() {
  local expected_status="$1" message="$2" file="$3" before
  shift 3
  before="$({ sha256sum <"$work/$file"; } 2>/dev/null)"
  ls "$work" >"$work/.before"
  run_brand "$@"
  [ "$status" -eq "$expected_status" ] && [ -z "$out" ] || return 1
  # A mistake on the command line is followed by a hint.
  if [ "$expected_status" -eq 2 ]; then
    [ "$err" = "$message"$'\nTry "brand --help".' ] || return 1
  else
    [ "$err" = "$message" ] || return 1
  fi
  [ "$({ sha256sum <"$work/$file"; } 2>/dev/null)" = "$before" ] && diff <(ls "$work") "$work/.before" >/dev/null
}
for refusal in "${refusals[@]}"; do
  IFS='|' read -r expected_status message command <<<"$refusal"
  read -ra words <<<"$command"
  file="${words[0]}"
  [ "${file#-}" != "$file" ] && file=target.exe
  check "refused: $message" 'refused "$expected_status" "$message" "$file" "${words[@]}"'
done

# Signing comes after branding: a throwaway certificate signs the branded
# launcher, the signature verifies, and the tool refuses the signed file.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=brand check" -keyout "$work/key.pem" \
  -out "$work/cert.pem" >/dev/null 2>&1
check "the branded launcher can be signed, and the signature verifies" \
  'osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -in "$branded" -out "$work/signed.exe" >/dev/null 2>&1 &&
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" 2>&1 | grep -q "Signature verification: ok"'
check "refused: a signed launcher, since branding comes before signing" \
  'refused 1 "brand: signed.exe: signed: it carries a certificate table; branding comes before signing, so brand the unsigned executable and sign the result" \
    signed.exe signed.exe --set-requested-execution-level asInvoker'

if [ "$machine" = x86_64 ] && [ -x /usr/lib/wine/wine64 ]; then
  prefix="${LAUNCHER_WINEPREFIX:-}"
  if [ -z "$prefix" ]; then
    # A prefix of the script's own, whose server must be gone before the
    # scratch folder is removed.
    prefix="$work/wineprefix"
    at_exit() { WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null; }
  fi
  mkdir -p "$work/run"
  for copy in branded signed; do
    if [ $copy = branded ]; then cp "$branded" "$work/run/Notes.exe"; else cp "$work/signed.exe" "$work/run/Notes.exe"; fi
    run_output="$(cd "$work/run" && timeout -k 5 300 bash "$here/../wine/wine-run.sh" "$prefix" ./Notes.exe 2>&1 </dev/null)"
    run_status=$?
    check "the $copy launcher starts under wine and misses its configuration" \
      '[ "$run_status" -eq 255 ] && grep -q "Main class was not specified in INI file." <<<"$run_output"'
  done
else
  echo "skipped: running the branded launcher (an $machine executable, which this machine's wine64 cannot run)"
fi
finish
