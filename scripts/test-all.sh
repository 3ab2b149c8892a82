#!/usr/bin/env bash
# Sets everything up and runs every test on every target: Linux (plain and
# with sanitizers), Windows x86_64 under wine64, and the Windows i686 image,
# then the start-to-end tests and image checks on the executables to ship, a
# few seconds of each fuzz target (built with the sanitizer preset, which
# compiles with clang for them), clang-format, clang-tidy and the rooms'
# include order, and last the release as scripts/release.sh makes it (the
# pseudo-preset `release`).
#
# The presets are built one after another, each with every core, and the
# tests of a built preset run in the background while the next one builds:
# most of a test's time is spent waiting for a VM, wine or a timer, not
# computing. A failing preset does not stop the others; the table at the end
# says how each went, and the script fails when any did.
#   scripts/test-all.sh [PRESET...]     (default: every preset)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root="$PWD"
bash scripts/install-deps.sh || exit 1

logs="$root/build/logs"
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.result
cores="$(nproc)"
started=$(date +%s)

# Compiles go through ccache and clang-tidy remembers the sources it found
# clean (scripts/tidy.py), both in one folder outside the checkout, so that
# a run after a change, from this clone or a fresh one, redoes only what the
# change touches. LAUNCHER_NO_CACHE=1 does everything afresh.
cache="${LAUNCHER_CACHE_DIR:-$HOME/.cache/launcher}"
export LAUNCHER_CACHE_DIR="$cache"
if [ "${LAUNCHER_NO_CACHE:-}" != 1 ] && command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # The precompiled test header is compiled in every build that uses it.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# Tests of one preset that may run side by side (tests that share a wine
# prefix's registry or services take turns through their resource locks).
test_jobs=$((cores * 2))

# Every Windows preset copies one booted wine prefix instead of booting its
# own; the first start of a prefix is the slowest wine call there is.
export LAUNCHER_WINE_TEMPLATE="$root/build/wine-template"

# The Windows presets' tests take longest, so they are built early and the
# others build while wine runs them.
all_presets=(linux windows-x64 windows-x64-release linux-sanitize linux-release
  windows-x86 windows-x86-release release)
presets=("${@:-${all_presets[@]}}")

seconds_since() { echo $(($(date +%s) - $1)); }

# One line per step: outcome, seconds, and for tests "<passed> <failed>".
record() { # preset step outcome seconds [counts]
  printf '%s %s %s\n' "$3" "$4" "${5:-}" >"$logs/$1.$2.result"
}

build() {
  local preset="$1" begin
  begin=$(date +%s)
  echo "=== $preset: building"
  # Every preset builds all its targets, as a user's plain build does: the
  # i686 test programs cannot run on this kernel, but they must compile.
  if cmake --preset "$preset" >"$logs/$preset.build.log" 2>&1 &&
    cmake --build --preset "$preset" >>"$logs/$preset.build.log" 2>&1; then
    record "$preset" build passed "$(seconds_since "$begin")"
    return 0
  fi
  record "$preset" build FAILED "$(seconds_since "$begin")"
  tail -n 40 "$logs/$preset.build.log"
  return 1
}

run_tests() {
  local preset="$1" begin turn
  # The Windows presets' tests take turns. Both at once put twice the wine
  # processes on the cores, and the waits of the tests are sized for one.
  if [[ "$preset" == windows-x64* ]]; then
    exec {turn}>>"$logs/wine.lock"
    flock "$turn"
  fi
  begin=$(date +%s)
  if ctest --preset "$preset" -j "$test_jobs" >"$logs/$preset.test.log" 2>&1; then
    record "$preset" test passed "$(seconds_since "$begin")" "$(summary "$preset")"
  else
    record "$preset" test FAILED "$(seconds_since "$begin")" "$(summary "$preset")"
  fi
}

# "<passed> <failed>" of a preset's tests, from ctest's closing line.
summary() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/p' \
    "$logs/$1.test.log" | tail -n 1 | awk '{ print $1 - $2, $2 }'
}

boot_wine_template() {
  rm -rf "$LAUNCHER_WINE_TEMPLATE"
  bash tests/wine/wine-prefix.sh boot "$LAUNCHER_WINE_TEMPLATE" >"$logs/wine-template.log" 2>&1
}

# The release as scripts/release.sh makes it, twice from copies of the
# sources in two folders and without the compiler cache: the same bytes,
# the files to ship, the version in the trace, and its brand tool at work.
run_release_check() {
  local begin
  begin=$(date +%s)
  echo "=== release: building twice and checking"
  if bash tests/release/check_release.sh >"$logs/release.check.log" 2>&1; then
    record release check passed "$(seconds_since "$begin")" "$(checks_in release)"
  else
    record release check FAILED "$(seconds_since "$begin")" "$(checks_in release)"
  fi
}

# The passed and failed checks of a check script's log.
checks_in() {
  echo "$(grep -c '^ok: ' "$logs/$1.check.log") $(grep -c '^FAIL: ' "$logs/$1.check.log")"
}

run_tidy() {
  local begin
  begin=$(date +%s)
  if bash scripts/lint.sh tidy >"$logs/clang-tidy.log" 2>&1; then
    record clang-tidy check passed "$(seconds_since "$begin")"
  else
    record clang-tidy check FAILED "$(seconds_since "$begin")"
  fi
}

format_begin=$(date +%s)
if bash scripts/lint.sh format >"$logs/clang-format.log" 2>&1; then
  record clang-format check passed "$(seconds_since "$format_begin")"
else
  record clang-format check FAILED "$(seconds_since "$format_begin")"
  cat "$logs/clang-format.log"
fi
includes_begin=$(date +%s)
if bash scripts/lint.sh includes >"$logs/include-order.log" 2>&1; then
  record include-order check passed "$(seconds_since "$includes_begin")"
else
  record include-order check FAILED "$(seconds_since "$includes_begin")"
  cat "$logs/include-order.log"
fi

wine_boot=""
if [[ " ${presets[*]} " == *" windows-x64"* ]]; then
  boot_wine_template &
  wine_boot=$!
fi

for preset in "${presets[@]}"; do
  if [ "$preset" = release ]; then
    run_release_check
    continue
  fi
  if build "$preset"; then
    # The Windows presets need the booted prefix before their first test.
    if [[ "$preset" == windows-x64* ]] && [ -n "$wine_boot" ]; then
      wait "$wine_boot"
      wine_boot=""
    fi
    echo "=== $preset: testing in the background"
    run_tests "$preset" &
    # clang-tidy reads the Linux build's compile commands. It runs beside
    # the other presets' builds and tests at their priority, its longest
    # sources first: at the lowest priority, a run from empty caches left
    # most of its checks for the end, alone on the cores.
    if [ "$preset" = linux ]; then
      run_tidy &
    fi
  fi
done

wait

echo
printf '%-22s %-6s %-7s %6s  %s\n' "preset" "step" "result" "time" "tests passed/failed"
failed=0
passed_tests=0
failed_tests=0
for file in "$logs"/*.result; do
  name="$(basename "$file" .result)"
  read -r outcome time passed failing <"$file"
  printf '%-22s %-6s %-7s %5ss  %s\n' "${name%.*}" "${name##*.}" "$outcome" "$time" \
    "${passed:+$passed/$failing}"
  passed_tests=$((passed_tests + ${passed:-0}))
  failed_tests=$((failed_tests + ${failing:-0}))
  if [ "$outcome" != passed ]; then
    failed=1
  fi
done
for preset in "${presets[@]}"; do
  if [ "$preset" = release ]; then
    if grep -q FAILED "$logs/release.check.result"; then
      echo
      echo "=== release: what failed"
      grep -A 20 '^FAIL: ' "$logs/release.check.log" | head -n 100
    fi
    continue
  fi
  if [ ! -f "$logs/$preset.build.result" ] || grep -q FAILED "$logs/$preset".*.result; then
    echo
    echo "=== $preset: what failed"
    [ -f "$logs/$preset.test.log" ] && grep -E -A 40 '(Failed|\*\*\*Timeout|\*\*\*Exception)' \
      "$logs/$preset.test.log" | head -n 200
  fi
done
if grep -q FAILED "$logs"/clang-tidy.check.result 2>/dev/null; then
  echo "=== clang-tidy"
  head -n 100 "$logs/clang-tidy.log"
fi
echo "Total: $(seconds_since "$started") s; logs in build/logs/."
echo "tests: $passed_tests passed, $failed_tests failed"
if [ "$failed" -ne 0 ]; then
  echo "Some presets or checks failed."
  exit 1
fi
echo "All tests passed on every target."
