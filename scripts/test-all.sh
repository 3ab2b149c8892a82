#!/usr/bin/env bash
# Sets everything up and runs every test on every target: Linux (plain and
# with sanitizers), Windows x86_64 under wine64, and the Windows i686 image,
# then the start-to-end tests and image checks on the executables to ship,
# and a few seconds of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/lint.sh format

for preset in linux linux-sanitize windows-x64 windows-x86 \
  linux-release windows-x64-release windows-x86-release fuzz; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

bash scripts/lint.sh tidy
echo "All tests passed on every target."
