#!/usr/bin/env bash
# Round trip of a second start in single-instance mode: a first instance
# runs, and each second start hands it one argument and ends with the number
# its secondaryMain (int form) answers. Prints the median and quartiles of
# RUNS second starts, measured from outside (start of the process to its
# end; goal on Linux: a median of at most 10 ms), beside starts of the same
# launcher in a folder without configuration, which end at once: the
# difference is what the round trip adds to starting the launcher. Then 100
# second starts at once, each with its own number: the wall time until the
# last has ended, and how many got their own number back.
#   bash bench/single_instance.sh [linux|windows-x64] [RUNS]     (default linux 50)
# linux: the classes of tests/e2e/java/single on the first JDK in /usr/lib/jvm.
# windows-x64: under wine64 in a prefix of the benchmark's own, the VM double
# playing the Java program. Both use the Linux build's spawn_bench.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
preset="${1:-linux}"
runs="${2:-50}"

for build in linux "$preset"; do
  cmake --preset "$build" >/dev/null
  cmake --build --preset "$build" >/dev/null
done
cmake --build --preset linux --target spawn_bench >/dev/null
spawn_bench="$PWD/build/linux/bench/spawn_bench"

work="$(mktemp -d)"
first=""
cleanup() {
  touch "$work/stop"
  [ -n "$first" ] && wait "$first" 2>/dev/null || true
  [ -n "${prefix:-}" ] && bash tests/wine/wine-prefix.sh stop "$prefix" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/app" "$work/bare"

case "$preset" in
  linux)
    jdk="$(ls /usr/lib/jvm/*/lib/server/libjvm.so | head -1)"
    jdk="${jdk%/lib/server/libjvm.so}"
    cp build/linux/launcher "$work/app/tool"
    printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=single.IntForm\nVirtual Machine Parameters=-Dsingle.dir=%s\n[Application]\nSingle Instance=yes\n[Class Path]\nClass Path=%s\n' \
      "$jdk" "$work" "$PWD/build/linux/tests/single.jar" >"$work/app/tool.ini"
    cp build/linux/launcher "$work/bare/tool"
    second=("$work/app/tool" 7)
    bare=("$work/bare/tool")
    echo "== Linux, first instance on $jdk"
    ;;
  windows-x64)
    prefix="$PWD/build/windows-x64/bench-prefix"
    run=(bash "$PWD/tests/wine/wine-run.sh" "$prefix")
    bash tests/wine/wine-prefix.sh stop "$prefix" >/dev/null 2>&1 || true
    bash tests/wine/wine-prefix.sh start "$prefix"
    win() { printf 'Z:%s' "${1//\//\\}"; }
    mkdir -p "$work/jre/bin/client"
    cp build/windows-x64/launcher.exe "$work/app/tool.exe"
    cp build/windows-x64/tests/jvm_double/plain/jvm.dll "$work/jre/bin/client/"
    printf '[Java Runtime Environment]\r\nJRE Path=%s\r\nMain Class=app.Main\r\n[Application]\r\nSingle Instance=yes\r\n[Class Path]\r\nClass Path=app.jar\r\n' \
      "$(win "$work/jre")" >"$work/app/tool.ini"
    printf 'classes=app/Main\nsingle_instance_secondary=int\nsingle_instance_ready=%s\nsingle_instance_main_until=%s\n' \
      "$(win "$work/ready")" "$(win "$work/stop")" >"$work/script"
    export JVM_DOUBLE_SCRIPT="$(win "$work/script")"
    cp build/windows-x64/launcher.exe "$work/bare/tool.exe"
    second=("${run[@]}" "$work/app/tool.exe" 7)
    bare=("${run[@]}" "$work/bare/tool.exe")
    echo "== Windows x86_64 under wine64, first instance on the VM double"
    ;;
  *)
    echo "usage: $0 [linux|windows-x64] [RUNS]" >&2
    exit 2
    ;;
esac

"${second[@]:0:${#second[@]}-1}" first >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 600); do
  [ -f "$work/ready" ] && break
  sleep 0.05
done
[ -f "$work/ready" ] || { echo "the first instance did not start" >&2; exit 1; }
# The answer is the argument, so a start that went wrong shows here.
"${second[@]}" >/dev/null 2>&1 && answer=0 || answer=$?
[ "$answer" -eq 7 ] || { echo "a second start ended with $answer, not 7" >&2; exit 1; }

result="$("$spawn_bench" "$runs" -- "${second[@]}" -- "${bare[@]}")"
line="$(grep '^a:' <<<"$result")"
floor="$(grep '^b:' <<<"$result")"
printf 'second start to the int answer, %s runs: median %s ms (p25 %s, p75 %s)\n' "$runs" \
  "$(field "$line" median_ms)" "$(field "$line" p25_ms)" "$(field "$line" p75_ms)"
printf 'the launcher without configuration, same runs: median %s ms\n' "$(field "$floor" median_ms)"

# The 100 starts wait for their turns far longer than one start does for its
# turn, so the limit on that wait is lifted.
start_ns=$(date +%s%N)
pids=()
for n in $(seq 1 100); do
  QV_LAUNCHER_TEST_TURN_WAIT=600 "${second[@]:0:${#second[@]}-1}" "$n" >/dev/null 2>&1 &
  pids+=($!)
done
right=0
for n in $(seq 1 100); do
  code=0
  wait "${pids[$((n - 1))]}" || code=$?
  [ "$code" -eq "$n" ] && right=$((right + 1))
done
printf '100 concurrent second starts: %d ms until the last ended, %d of 100 with their own answer\n' \
  $((($(date +%s%N) - start_ns) / 1000000)) "$right"
