#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) until it has made RUNS
# executions or SECONDS have passed, whichever comes first, and prints each
# target's figures. New inputs are kept in build/fuzz/fuzz/corpus; a finding
# stops its target and leaves a crash-* file in the current folder. A single
# input may take a minute before it counts as hanging: on a loaded machine a
# starved process is slow without any fault of the code.
#   bash tests/fuzz/run.sh [SECONDS] [RUNS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
runs="${2:-5000000}"
shift 2 || shift $#
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(fuzz_ini fuzz_command_line fuzz_vm_parameters fuzz_version fuzz_text fuzz_release
    fuzz_argument_area fuzz_link_color fuzz_option_forms fuzz_jar fuzz_brand)
fi
status=0
for target in "${targets[@]}"; do
  corpus="build/fuzz/fuzz/corpus/$target"
  mkdir -p "$corpus"
  started=$(date +%s)
  if build/fuzz/fuzz/"$target" -max_total_time="$seconds" -runs="$runs" -timeout=60 \
    -rss_limit_mb=4096 -print_final_stats=1 "$corpus" "tests/fuzz/corpus/$target" \
    >"build/fuzz/$target.log" 2>&1; then
    verdict="no finding"
  else
    verdict="FINDING (see build/fuzz/$target.log)"
    status=1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log")
  printf '%-20s %10s executions in %5d s, corpus %5d inputs: %s\n' "$target" "${executions:-?}" \
    $(($(date +%s) - started)) "$(ls "$corpus" | wc -l)" "$verdict"
done
exit "$status"
