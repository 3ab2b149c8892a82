#!/usr/bin/env bash
# Reads the resources of a branded Windows launcher back with icoutils'
# wrestool: the icon group is the given icon, the version record holds the
# given values and the manifest requests the given execution level; and the
# launcher built without branding keeps the launcher's own.
#   check_branding.sh BRANDED.EXE ICON PLAIN.EXE
set -u
branded="$1" icon="$2" plain="$3"
. "$(dirname "$0")/../e2e/lib.sh"
command -v wrestool >/dev/null || { echo "FAIL: wrestool (icoutils) is not installed"; exit 1; }
reader="$(dirname "$0")/read_version.py"

# same_icon EXTRACTED ICON: wrestool rebuilds the icon file from the icon
# group, with padding after the last image: the icon's bytes come first.
same_icon() { [ -s "$1" ] && cmp -s -n "$(stat -c %s "$2")" "$1" "$2"; }
version() { wrestool -x --raw -t 16 "$1" >"$work/version" && python3 "$reader" "$work/version"; }
manifest() { wrestool -x --raw -t 24 "$1"; }

# The launcher's own version, as the repository's VERSION file gives it, and
# as the record's four numbers.
version="$(head -n 1 "$(dirname "$0")/../../VERSION")"
version_numbers="$(IFS=.; set -- $version 0 0 0; echo "$1.$2.$3.$4")"

branded_version="$(version "$branded")"
plain_version="$(version "$plain")"
show_details() {
  echo "  branded: $branded_version"
  echo "  plain: $plain_version"
}

wrestool -x -t 14 "$branded" >"$work/icon.ico"
check "the icon group is the configured icon" 'same_icon "$work/icon.ico" "$icon"'
check "the version record holds the configured values" 'lines_are "$branded_version" \
  FixedFileVersion=2.1.0.7 FixedProductVersion=2.1.0.0 "CompanyName=Example Ltd" "FileDescription=My App, with \"quotes\"" \
  FileVersion=2.1.0.7 InternalName=MyApp "LegalCopyright=© 2026 Exämple" OriginalFilename=MyApp.exe \
  "ProductName=My App" ProductVersion=2.1'
check "the manifest requests the configured execution level, and is otherwise the launcher's" \
  'manifest "$branded" | grep -q "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>" &&
  diff <(manifest "$branded" | sed "s/requireAdministrator/asInvoker/") <(manifest "$plain") >/dev/null'
wrestool -x -t 14 "$plain" >"$work/plain.ico"
check "unbranded: the launcher's own icon, version record and execution level" \
  'same_icon "$work/plain.ico" "$(dirname "$0")/../../res/launcher.ico" && lines_are "$plain_version" \
  FixedFileVersion="$version_numbers" FixedProductVersion="$version_numbers" \
  "FileDescription=Java application launcher" FileVersion="$version" InternalName=launcher \
  OriginalFilename=launcher.exe "ProductName=Java application launcher" ProductVersion="$version" &&
  manifest "$plain" | grep -q "level=\"asInvoker\""'
finish
