#!/usr/bin/env bash
# Builds the executables to ship, and nothing else, for every target, and
# puts them with what a user needs to ship them into
# dist/launcher-<version>/ (the version is the first line of VERSION):
#   windows-x64/  launcher.exe, launcherw.exe (windowed), brand.exe
#   windows-x86/  launcher.exe, launcherw.exe
#   linux-x64/    launcher, brand
#   tool.ini (a sample configuration), README.md, LICENSE, SHA256SUMS
# and the same folder as dist/launcher-<version>.tar.gz. Two runs on two
# checkouts of the same sources, in any two folders, give the same bytes.
#   release.sh [DIST_PARENT]    (dist/ in the checkout when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
bash scripts/install-deps.sh release

version="$(head -n 1 VERSION)"
parent="${1:-$root/dist}"
mkdir -p "$parent"
parent="$(cd "$parent" && pwd)"
name="launcher-$version"
dist="$parent/$name"
logs="$root/build/release"
mkdir -p "$logs"

# Whatever goes into the files is fixed by the sources: the time stamp the
# tools write is the last commit's (or none outside a repository), and the
# locale and umask are the same on every machine.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || echo 0)"
fi
export SOURCE_DATE_EPOCH LC_ALL=C TZ=UTC
umask 022

# build PRESET FOLDER TARGET...: configures the preset without its tests in
# a folder of its own and builds only the named targets.
build() {
  local preset="$1" folder="$2"
  shift 2
  echo "=== $preset: building $*"
  if ! { cmake --preset "$preset" -B "$logs/$preset" -DLAUNCHER_TESTS=OFF &&
    cmake --build "$logs/$preset" --target "$@"; } >"$logs/$preset.log" 2>&1; then
    tail -n 40 "$logs/$preset.log"
    echo "release: building $preset failed; the whole log is $logs/$preset.log" >&2
    exit 1
  fi
  mkdir -p "$dist/$folder"
  local target suffix=""
  [[ "$preset" == windows-* ]] && suffix=.exe
  for target in "$@"; do
    install -m 0755 "$logs/$preset/$target$suffix" "$dist/$folder/$target$suffix"
  done
}

started=$(date +%s)
rm -rf "$dist" "$dist.tar.gz"
build linux-release linux-x64 launcher brand
build windows-x64-release windows-x64 launcher launcherw brand
build windows-x86-release windows-x86 launcher launcherw
install -m 0644 sample/tool.ini README.md LICENSE "$dist/"

(cd "$dist" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort | xargs sha256sum >SHA256SUMS)
find "$dist" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  -C "$parent" -cf - "$name" | gzip -n -9 >"$dist.tar.gz"

echo "=== $dist ($(($(date +%s) - started)) s)"
cat "$dist/SHA256SUMS"
echo "$(sha256sum "$dist.tar.gz" | cut -d ' ' -f 1)  $name.tar.gz"
