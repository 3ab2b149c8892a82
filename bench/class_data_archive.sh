#!/usr/bin/env bash
# Start-up of a program of 2 000 classes (build/linux/bench/class-sample.jar)
# through the launcher with "Class Data Archive=auto" against the JDK's own
# java command with the same class path, on the same JDK, in alternating
# pairs:
#   - later starts, which use the archive the launcher keeps;
#   - first starts, which have the VM write it (each from an empty cache;
#     the figure includes a shell that empties the cache, a few ms).
#   bash bench/class_data_archive.sh [PAIRS]     (default 20)
# Builds what it needs in the linux preset.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
pairs="${1:-20}"
cmake --preset linux >/dev/null
cmake --build --preset linux --target launcher spawn_bench class_sample >/dev/null
launcher=build/linux/launcher
jar=build/linux/bench/class-sample.jar
spawn_bench="$PWD/build/linux/bench/spawn_bench"
[ -x "$launcher" ] && [ -f "$jar" ] && [ -x "$spawn_bench" ] || {
  echo "build the linux preset first" >&2
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$launcher" "$work/tool"
cp "$jar" "$work/app.jar"


# row JDK WHAT RESULT: one line of the table from spawn_bench's output.
row() {
  local a b ratio
  a="$(grep '^a:' <<<"$3")" b="$(grep '^b:' <<<"$3")" ratio="$(grep '^ratio:' <<<"$3")"
  printf '| %s | %s | %s | %s | %s (%s-%s) |\n' "$1" "$2" "$(field "$a" median_ms)" \
    "$(field "$b" median_ms)" "$(field "$ratio" median)" "$(field "$ratio" p25)" "$(field "$ratio" p75)"
}

echo "2 000 classes, $pairs alternating pairs per row; medians."
echo
echo "| JDK | launcher start | launcher (ms) | java -cp (ms) | ratio launcher/java (p25-p75) |"
echo "| --- | --- | --- | --- | --- |"
for feature in 17 25; do
  jdk="$(jdk_home "$feature")"
  if [ -z "$jdk" ]; then
    echo "| $feature | not installed | | | |"
    continue
  fi
  version="$(sed -n 's/^JAVA_VERSION="\(.*\)"/\1/p' "$jdk/release")"
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=classsample.Main\nClass Data Archive=auto\n[Class Path]\nClass Path=app.jar\n' \
    "$jdk" >"$work/tool.ini"
  java=("$jdk/bin/java" -cp app.jar classsample.Main)
  cd "$work"
  # The first start creates the archive; one more of each warms the caches.
  XDG_CACHE_HOME="$work/cache" ./tool >/dev/null 2>&1
  XDG_CACHE_HOME="$work/cache" ./tool >/dev/null 2>&1 && "${java[@]}" >/dev/null 2>&1
  row "$version" "with the archive" \
    "$(XDG_CACHE_HOME="$work/cache" "$spawn_bench" "$pairs" -- ./tool -- "${java[@]}")"
  row "$version" "first start, writing it" \
    "$("$spawn_bench" "$pairs" -- sh -c 'rm -rf first; XDG_CACHE_HOME="$PWD/first" exec ./tool' -- "${java[@]}")"
  rm -rf "$work/cache" "$work/first"
  cd "$OLDPWD"
done
echo
echo "Goals: with the archive at most 0.50 of java -cp on JDK 17 and 0.40 on JDK 25."
