#!/usr/bin/env bash
# The release as a user gets it: scripts/release.sh, run on two copies of the
# checkout's sources in two folders (one path with a blank and a non-ASCII
# letter) and without the compiler cache, gives the same bytes; it holds the
# executables to ship and what a user needs with them, and no test program;
# the first line of a Linux start's decision trace names the version; and
# the release's own Linux brand tool brands its Windows executables (the
# checks are tests/image/check_brand.sh's).
#   check_release.sh
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tests/e2e/lib.sh"
version="$(head -n 1 "$root/VERSION")"

# copy_sources FOLDER: the checkout's files as they are now, committed or not.
copy_sources() {
  mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents --no-dereference -t "$1" 2>/dev/null)
}

# release FOLDER: builds the release from a copy of the sources in FOLDER.
# Sets $dist, $status and $log.
release() {
  copy_sources "$1"
  (cd "$1" && unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER &&
    bash scripts/release.sh >"$1.log" 2>&1)
  status=$?
  log="$1.log"
  dist="$1/dist/launcher-$version"
}

show_details() {
  echo "  exit=$status"
  tail -n 20 "$log" | sed 's/^/  /'
}

release "$work/first copy"
first="$dist"
[ $status -eq 0 ] && [ -s "$first/SHA256SUMS" ]
verdict "the release builds"
release "$work/zweite Kopie ü"
second="$dist"
[ $status -eq 0 ]
verdict "the release builds again in another folder"

show_details() { diff "$first/SHA256SUMS" "$second/SHA256SUMS" | head -20 | sed 's/^/  /'; }
check "two builds in two folders give the same bytes" \
  'cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS" && cmp -s "$first.tar.gz" "$second.tar.gz"'

files="$(cd "$first" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
show_details() { printf '  %s\n' $files; }
check "the release holds the executables to ship and what a user needs with them, nothing else" \
  'lines_are "$files" LICENSE README.md SHA256SUMS linux-x64/brand linux-x64/launcher tool.ini \
    windows-x64/brand.exe windows-x64/launcher.exe windows-x64/launcherw.exe \
    windows-x86/launcher.exe windows-x86/launcherw.exe'
show_details() { (cd "$first" && sha256sum -c SHA256SUMS 2>&1 | tail -5 | sed 's/^/  /'); }
check "SHA256SUMS covers every file" '(cd "$first" && sha256sum --quiet -c SHA256SUMS)'

# The PE header holds no link time, and no file holds the folder it was
# built in.
show_details() {
  grep -rlaF -e "$work" "$first" | sed 's/^/  /'
  objdump -p "$first/windows-x64/launcher.exe" | grep -i 'time/date' | sed 's/^/  /'
}
check "no build folder and no link time in the files" \
  '! grep -rqaF -e "$work" "$first" && ! grep -rqaF -e "first copy" "$first" &&
    objdump -p "$first/windows-x64/launcher.exe" | grep -qi "^time/date.*Thu Jan  1 00:00:00 1970"'

app="$work/app"
mkdir -p "$app"
cp "$first/linux-x64/launcher" "$app/tool"
printf '[Java Runtime Environment]\nMain Class=Missing\n' >"$app/tool.ini"
trace="$(cd "$app" && QV_LAUNCHER_TRACE=1 ./tool 2>&1 >/dev/null)"
show_details() { echo "  trace: $(head -3 <<<"$trace")"; }
check "the decision trace starts with the launcher's version" \
  '[ "$(head -n 1 <<<"$trace")" = "launcher $version" ]'

show_details() { :; }
bash "$root/tests/image/check_brand.sh" "$first/windows-x64/launcher.exe" "$first/linux-x64/brand" &&
  bash "$root/tests/image/check_brand.sh" "$first/windows-x86/launcherw.exe" "$first/linux-x64/brand"
verdict "the released brand tool brands the released x86_64 console and i686 windowed executables"
finish
