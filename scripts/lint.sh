#!/usr/bin/env bash
# lint.sh format|tidy|includes: checks the project's C++ with clang-format,
# with clang-tidy against the Linux build's compile commands, or that every
# #include under src/ points down the rooms' order (scripts/include_order.py).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  format)
    git ls-files '*.cpp' '*.h' | grep -v '/jni_md.h$' | xargs clang-format --dry-run --Werror
    echo "clang-format: clean"
    ;;
  includes)
    python3 scripts/include_order.py
    ;;
  tidy)
    [ -f build/linux/compile_commands.json ] || { echo "build the linux preset first" >&2; exit 1; }
    # Windows sources (src/platform/windows, src/<subsystem>/windows,
    # tools/brand/windows) are not in the Linux build's compile commands.
    # shellcheck disable=SC2046
    python3 scripts/tidy.py build/linux $(git ls-files 'src/*.cpp' 'tools/*.cpp' | grep -v '/windows/')
    echo "clang-tidy: clean"
    ;;
  *)
    echo "usage: $0 format|tidy|includes" >&2
    exit 2
    ;;
esac
