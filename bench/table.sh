#!/usr/bin/env bash
# One table of the launcher's figures: start-up against the java command on
# the sample (JDK 17 and JDK 25, alternating pairs), the launcher's own work
# before JNI_CreateJavaVM, the runtime search over 500 registered versions on
# both homes, 100 concurrent second starts in single-instance mode on both
# homes, the resident memory of the launcher against java, and the size of
# each release executable.
#   bash bench/table.sh [PAIRS]     (default 20 pairs per JDK)
# Builds what it needs; the Windows search runs under wine64 in a prefix of
# its own. No figure here is a pass or fail: they are for people to read.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
pairs="${1:-20}"

for preset in linux linux-release windows-x64-release windows-x86-release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" >/dev/null
done
cmake --build --preset linux --target spawn_bench stub_jvm empty_program >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench=build/linux/bench
app="$work/app"
mkdir -p "$app"
cp build/linux-release/launcher "$app/tool"
cp build/linux/sample/sample.jar "$app/"

row() { printf '| %-58s | %s |\n' "$1" "$2"; }

echo "| figure | value |"
echo "| --- | --- |"

for feature in 17 25; do
  jdk="$(jdk_home "$feature")"
  if [ -z "$jdk" ]; then
    row "JDK $feature" "not installed"
    continue
  fi
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=sample.SampleApp\n[Class Path]\nClass Path=sample.jar\n' \
    "$jdk" >"$app/tool.ini"
  # One warm-up run of each, then the pairs.
  (cd "$app" && ./tool >/dev/null 2>&1 && "$jdk/bin/java" -cp sample.jar sample.SampleApp >/dev/null 2>&1)
  result="$(cd "$app" && "$OLDPWD/$bench/spawn_bench" "$pairs" -- ./tool a b -- \
    "$jdk/bin/java" -cp sample.jar sample.SampleApp a b)"
  launcher_line="$(grep '^a:' <<<"$result")"
  java_line="$(grep '^b:' <<<"$result")"
  ratio_line="$(grep '^ratio:' <<<"$result")"
  row "start-up, JDK $feature: launcher / java (median ms)" \
    "$(field "$launcher_line" median_ms) / $(field "$java_line" median_ms)"
  row "start-up, JDK $feature: ratio launcher/java, median (p25-p75)" \
    "$(field "$ratio_line" median) ($(field "$ratio_line" p25)-$(field "$ratio_line" p75)), $pairs pairs"
  row "resident memory, JDK $feature: launcher / java (median max RSS)" \
    "$(field "$launcher_line" median_rss_kb) KB / $(field "$java_line" median_rss_kb) KB"
done

# The launcher up to JNI_CreateJavaVM, with a VM library that ends the
# process there, against starting an empty program.
printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=sample.SampleApp\nVirtual Machine Parameters=-Xmx25%%P\n[Class Path]\nClass Path=sample.jar\n' \
  "$PWD/$bench/stub-home" >"$app/tool.ini"
result="$(cd "$app" && "$OLDPWD/$bench/spawn_bench" 200 -- ./tool a b -- "$OLDPWD/$bench/empty_program")"
own="$(field "$(grep '^a:' <<<"$result")" median_ms)"
empty="$(field "$(grep '^b:' <<<"$result")" median_ms)"
row "launcher's own work before JNI_CreateJavaVM (median of 200)" \
  "$(awk -v a="$own" -v b="$empty" 'BEGIN { printf "%.2f ms (%.2f ms to JNI_CreateJavaVM, %.2f ms an empty program)", a - b, a, b }')"

# The runtime search over 500 registered versions, all inside the window.
search_median() { grep -m1 '^both' | sed -n 's/.*median *\([0-9.]*\) ms.*/\1/p'; }
row "configuration read + runtime search, 500 versions, Linux (median)" \
  "$(bash bench/runtime_search.sh linux 100 | search_median) ms"
row "configuration read + runtime search, 500 versions, wine64 (median)" \
  "$(bash bench/runtime_search.sh windows-x64 100 2>/dev/null | search_median) ms"

# 100 second starts at once against one first instance.
concurrent() { sed -n 's/^100 concurrent second starts: //p'; }
row "100 concurrent second starts, Linux" "$(bash bench/single_instance.sh linux 10 | concurrent)"
row "100 concurrent second starts, wine64" \
  "$(bash bench/single_instance.sh windows-x64 10 2>/dev/null | concurrent)"

for image in build/linux-release/launcher build/windows-x64-release/launcher.exe \
  build/windows-x64-release/launcherw.exe build/windows-x86-release/launcher.exe \
  build/windows-x86-release/launcherw.exe; do
  size=$(stat -c %s "$image")
  imports=""
  if [[ "$image" == *.exe ]]; then
    imports=", imports $(x86_64-w64-mingw32-objdump -p "$image" | sed -n 's/^[[:space:]]*DLL Name: //p' | paste -sd' ')"
  fi
  row "size of $image" "$((size / 1024)) KB ($size bytes)$imports"
done
