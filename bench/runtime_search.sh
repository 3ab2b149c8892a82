#!/usr/bin/env bash
# Measures the launcher's configuration read and runtime search over 500
# registered runtimes and prints the figures (goal: both together in at most
# 20 ms).
#   bash bench/runtime_search.sh [linux|windows-x64] [ROUNDS]
# linux: a generated index folder of 250 kits and 250 runtime environments.
# windows-x64: 250 classic runtime environments and 250 newer kits written
# into the registry of a Wine prefix of the benchmark's own (created on the
# first run, which takes some seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-linux}"
rounds="${2:-100}"
count=250

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target search_bench >/dev/null

work="$(mktemp -d)"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# Two windows over the same 500 versions: one that admits all of them, so
# that every home is tested (the worst case), and one that admits ten.
windows=('Minimum Version=1.6\nMaximum Version=any\nPreferred versions=1.8.0_249'
  'Minimum Version=17\nMaximum Version=17.0.9')
# bench_ini WINDOW: the INI beside the benchmark program.
bench_ini() {
  printf '[Java Runtime Environment]\nMain Class=com.example.Main\n%b\n' "$1"
}

case "$preset" in
  linux)
    folders=()
    for i in $(seq 0 $((count - 1))); do
      folders+=("$work/jvm/kit-$i/bin" "$work/jvm/kit-$i/lib/server" "$work/jvm/jre-$i/lib/server")
    done
    mkdir -p "${folders[@]}"
    for i in $(seq 0 $((count - 1))); do
      : >"$work/jvm/kit-$i/bin/javac"
      : >"$work/jvm/kit-$i/lib/server/libjvm.so"
      : >"$work/jvm/jre-$i/lib/server/libjvm.so"
      printf 'JAVA_VERSION="17.0.%d"\n' "$i" >"$work/jvm/kit-$i/release"
      printf 'JAVA_VERSION="1.8.0_%d"\n' "$i" >"$work/jvm/jre-$i/release"
    done
    cp build/linux/bench/search_bench "$work/"
    for window in "${windows[@]}"; do
      bench_ini "$window" >"$work/search_bench.ini"
      echo "== Linux, runtime index of $((2 * count)) homes in a generated folder; ${window//\\n/, }"
      QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$work/jvm" "$work/search_bench" "$rounds"
    done
    ;;
  windows-x64)
    prefix="$PWD/build/windows-x64/bench-prefix"
    run=(bash "$PWD/tests/wine/wine-run.sh" "$prefix")
    # A server left by an interrupted run would refuse the new one.
    bash tests/wine/wine-prefix.sh stop "$prefix" >/dev/null 2>&1
    bash tests/wine/wine-prefix.sh start "$prefix"
    cleanup() {
      "${run[@]}" reg delete 'HKLM\Software\JavaSoft' /f >/dev/null 2>&1 || true
      bash tests/wine/wine-prefix.sh stop "$prefix"
      rm -rf "$work"
    }
    windows_work="Z:${work//\//\\}"
    {
      printf 'Windows Registry Editor Version 5.00\r\n'
      for i in $(seq 0 $((count - 1))); do
        mkdir -p "$work/jre-$i/bin/client" "$work/jdk-$i/bin/server"
        : >"$work/jre-$i/bin/client/jvm.dll"
        : >"$work/jdk-$i/bin/server/jvm.dll"
        printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\JavaSoft\\Java Runtime Environment\\1.8.0_%d]\r\n' "$i"
        printf '"JavaHome"="%s\\\\jre-%d"\r\n' "${windows_work//\\/\\\\}" "$i"
        printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\JavaSoft\\JDK\\17.0.%d]\r\n' "$i"
        printf '"JavaHome"="%s\\\\jdk-%d"\r\n' "${windows_work//\\/\\\\}" "$i"
      done
    } >"$work/runtimes.reg"
    "${run[@]}" reg delete 'HKLM\Software\JavaSoft' /f >/dev/null 2>&1 || true
    "${run[@]}" reg import "$windows_work\\runtimes.reg" >/dev/null
    cp build/windows-x64/bench/search_bench.exe "$work/"
    for window in "${windows[@]}"; do
      bench_ini "$window" | sed 's/$/\r/' >"$work/search_bench.ini"
      echo "== Windows x86_64 under wine64, $((2 * count)) versions in the registry; ${window//\\n/, }"
      (cd "$work" && "${run[@]}" ./search_bench.exe "$rounds") | tr -d '\r'
    done
    ;;
  *)
    echo "usage: $0 [linux|windows-x64] [ROUNDS]" >&2
    exit 2
    ;;
esac
