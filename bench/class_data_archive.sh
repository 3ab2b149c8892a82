#!/usr/bin/env bash
# Start-up through the launcher with "Class Data Archive=auto" against the
# JDK's own java command with the same class path, on the same JDK, in
# alternating pairs (launcher, then java), for three programs:
#   - generated: 2 000 classes (build/linux/bench/class-sample.jar);
#   - clojure:   Debian's Clojure runtime evaluating one expression;
#   - scalac:    Debian's Scala compiler compiling one small file.
# Two kinds of start each:
#   - first: from an empty cache, the start that records the class list
#     (the background dump that follows is waited for outside the timing);
#   - steady: with the archive in place.
# Prints the medians of each side and of the per-pair ratios.
#   bash bench/class_data_archive.sh [PAIRS]     (default 10)
# Builds what it needs in the linux preset; as root it installs the clojure
# and scala packages with apt-get when they are missing (else it leaves
# those rows out).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
pairs="${1:-10}"
cmake --preset linux >/dev/null
cmake --build --preset linux --target launcher class_sample >/dev/null
launcher="$PWD/build/linux/launcher"
sample_jar="$PWD/build/linux/bench/class-sample.jar"

if [ "$(id -u)" = 0 ] && { [ ! -f /usr/share/java/clojure.jar ] || [ ! -d /usr/share/scala/lib ]; }; then
  apt-get install -y -qq clojure scala >/dev/null 2>&1 || echo "(clojure and scala could not be installed)" >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$launcher" "$work/tool"
printf 'object Hello { def main(args: Array[String]): Unit = println("hello") }\n' >"$work/Hello.scala"
mkdir -p "$work/classes"

# workload NAME: sets $class_path, $main and $arguments (an array).
workload() {
  case "$1" in
    generated) class_path="$sample_jar" main=classsample.Main arguments=() ;;
    clojure)
      class_path=/usr/share/java/clojure.jar main=clojure.main
      arguments=(-e '(println (reduce + (range 1000)))')
      ;;
    scalac)
      class_path="$(ls /usr/share/scala/lib/*.jar 2>/dev/null | tr '\n' ':' | sed 's/:$//')"
      main=scala.tools.nsc.Main
      arguments=(-usejavacp -d "$work/classes" "$work/Hello.scala")
      ;;
  esac
}

available() {
  case "$1" in
    clojure) [ -f /usr/share/java/clojure.jar ] ;;
    scalac) [ -d /usr/share/scala/lib ] ;;
    *) true ;;
  esac
}

now() { date +%s%N; }

# Waits until no background dump holds a lock in the cache.
wait_dump() {
  local lock
  find "$1" -name '*.lock' -print0 2>/dev/null | while IFS= read -r -d '' lock; do
    flock "$lock" true
  done
}

# median: the median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure KIND: $pairs alternating pairs; prints "launcher_ms java_ms ratio".
measure() {
  local kind="$1" i t0 t1 t2 cache="$work/cache"
  : >"$work/l" && : >"$work/j" && : >"$work/r"
  for i in $(seq "$pairs"); do
    [ "$kind" = first ] && rm -rf "$cache"
    t0="$(now)"
    (cd "$work" && XDG_CACHE_HOME="$cache" ./tool "${arguments[@]}" >/dev/null 2>&1) || true
    t1="$(now)"
    wait_dump "$cache"
    t1b="$(now)"
    (cd "$work" && "$java" -cp "$class_path" "$main" "${arguments[@]}" >/dev/null 2>&1) || true
    t2="$(now)"
    echo "$(((t1 - t0) / 1000000))" >>"$work/l"
    echo "$(((t2 - t1b) / 1000000))" >>"$work/j"
    awk -v a="$((t1 - t0))" -v b="$((t2 - t1b))" 'BEGIN { printf "%.3f\n", a / b }' >>"$work/r"
  done
  echo "$(median <"$work/l") $(median <"$work/j") $(median <"$work/r")"
}

echo "$pairs alternating pairs per row (launcher, then java -cp); medians."
echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores."
echo
echo "| JDK | program | start | launcher (ms) | java -cp (ms) | ratio | archive (MB) |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
for feature in 17 25; do
  jdk="$(jdk_home "$feature")"
  [ -n "$jdk" ] || { echo "| $feature | not installed | | | | | |"; continue; }
  java="$jdk/bin/java"
  for program in generated clojure scalac; do
    available "$program" || { echo "| $feature | $program | not installed | | | | |"; continue; }
    workload "$program"
    printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=%s\nClass Data Archive=auto\n[Class Path]\nClass Path=%s\n' \
      "$jdk" "$main" "$class_path" >"$work/tool.ini"
    read -r l j r <<<"$(measure first)"
    echo "| $feature | $program | first | $l | $j | $r | |"
    # One more start takes the archive into place; one of each warms up.
    (cd "$work" && XDG_CACHE_HOME="$work/cache" ./tool "${arguments[@]}" >/dev/null 2>&1) || true
    size="$(find "$work/cache" -name '*.jsa' -printf '%s\n' | awk '{ s += $1 } END { printf "%.1f", s / 1048576 }')"
    read -r l j r <<<"$(measure steady)"
    echo "| $feature | $program | steady | $l | $j | $r | $size |"
    rm -rf "$work/cache"
  done
done
echo
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)."
echo "Goals: first start at most 1.15 of java -cp; steady 0.50 (JDK 25) and 0.75 (JDK 17) for"
echo "clojure and scalac; generated at most 0.45 (JDK 17) and 0.30 (JDK 25)."
