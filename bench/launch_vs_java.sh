#!/usr/bin/env bash
# Start-up time of the sample application through the launcher against the
# JDK's own java command with the same class path and main class, on the
# same JDK: 20 alternating pairs, median of the launcher/java ratios.
#   bench/launch_vs_java.sh [JDK_HOME...]    (default: every JDK in /usr/lib/jvm)
# Needs the linux preset built (cmake --preset linux && cmake --build --preset linux).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=build/linux/launcher
jar=build/linux/sample/sample.jar
[ -x "$launcher" ] && [ -f "$jar" ] || { echo "build the linux preset first" >&2; exit 1; }

jdks=("$@")
if [ "${#jdks[@]}" -eq 0 ]; then
  for home in /usr/lib/jvm/*/; do
    home="${home%/}"
    [ -L "$home" ] && continue
    [ -f "$home/lib/server/libjvm.so" ] && jdks+=("$home")
  done
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$launcher" "$work/tool"
cp "$jar" "$work/sample.jar"

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for jdk in "${jdks[@]}"; do
  printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=sample.SampleApp\n[Class Path]\nClass Path=sample.jar\n' \
    "$jdk" > "$work/tool.ini"
  (cd "$work" && ./tool warm-up >/dev/null 2>&1 && "$jdk/bin/java" -cp sample.jar sample.SampleApp warm-up >/dev/null 2>&1)
  ratios=() launcher_ms=() java_ms=()
  for _ in $(seq 1 20); do
    start=$(now); (cd "$work" && ./tool a b >/dev/null 2>&1); middle=$(now)
    (cd "$work" && "$jdk/bin/java" -cp sample.jar sample.SampleApp a b >/dev/null 2>&1); end=$(now)
    l=$(( (middle - start) / 1000 )) j=$(( (end - middle) / 1000 ))
    launcher_ms+=("$l") java_ms+=("$j")
    ratios+=("$(awk -v l="$l" -v j="$j" 'BEGIN { printf "%.4f", l / j }')")
  done
  printf '%s\n  launcher median %.1f ms, java median %.1f ms, median ratio launcher/java %.3f\n' "$jdk" \
    "$(printf '%s\n' "${launcher_ms[@]}" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s\n' "${java_ms[@]}" | median | awk '{ print $1 / 1000 }')" \
    "$(printf '%s\n' "${ratios[@]}" | median)"
done
