#!/usr/bin/env bash
# Starts and stops the launcher as a service many times in a row and prints
# how each cycle went: whether the service reached its stopped state (on
# Linux: the process ended) within the 3 s wait hint it announces, how long
# the stop took, whether stop() was called exactly once, and whether a
# launcher process was left behind.
#   bash bench/service_cycles.sh linux [CYCLES]        (JDK 17 and JDK 25)
#   bash bench/service_cycles.sh windows-x64 [CYCLES]  (wine's service control
#                                                       manager, VM double)
# CYCLES defaults to 50. Windows cycles run in a Wine prefix of the
# benchmark's own. No figure here is a pass or fail: they are for people to
# read.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-linux}"
cycles="${2:-50}"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" >/dev/null

work="$(mktemp -d)"
cleanup() { rm -rf "$work"; }
trap 'cleanup' EXIT

# summary LABEL FILE LEFT: one table row from a file of "STATE MS STOPS"
# lines (STATE ok or fail, the stop's milliseconds, stop() calls) and the
# count of launcher processes left.
summary() {
  sort -n -k2 "$2" | awk -v label="$1" -v left="$3" '
    { n++; ms[n] = $2; if ($1 == "ok" && $2 <= 3000) within++; if ($3 == 1) once++ }
    END {
      printf "| %s | %d | %d | %d | %d / %d / %d | %d |\n", label, n, within, once,
        ms[1], ms[int((n + 1) / 2)], ms[n], left
    }'
}

header() {
  echo "| home | cycles | stopped within 3 s | stop() once | stop time ms (min / median / max) | processes left |"
  echo "| --- | --- | --- | --- | --- | --- |"
}

case "$preset" in
  linux)
    play="$PWD/tests/e2e/play_systemd.py"
    rows=()
    for jdk in 17 25; do
      home="$(find /usr/lib/jvm -maxdepth 1 -type d -name "*-$jdk-*" | grep -v 'java-1\.' | head -1)"
      [ -n "$home" ] || continue
      app="$work/jdk$jdk"
      mkdir -p "$app"
      cp build/linux/launcher "$app/tool"
      cp build/linux/tests/probe.jar "$app/"
      printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=probe.Service\nVirtual Machine Parameters=-Dprobe.marker=%s/marker\n[Application]\nApplication Type=service\n[Class Path]\nClass Path=probe.jar\n' \
        "$home" "$app" >"$app/tool.ini"
      for i in $(seq "$cycles"); do
        rm -f "$app/marker"
        events="$(cd "$app" && python3 "$play" --timeout 10 --after-line "$app/marker:main" -- "$app/tool")"
        seconds="$(sed -n 's/^stop-seconds //p' <<<"$events")"
        state=fail
        grep -qx "exit 0" <<<"$events" && grep -qx "main returns" "$app/marker" && state=ok
        printf '%s %d %d\n' "$state" "$(awk -v s="${seconds:-99}" 'BEGIN { printf "%d", s * 1000 }')" \
          "$(grep -c '^stop$' "$app/marker" || true)" >>"$work/linux-$jdk"
      done
      left="$(pgrep -fc "$app/tool" || true)"
      rows+=("$(summary "Linux, JDK $jdk, systemd stand-in, SIGTERM" "$work/linux-$jdk" "$left")")
    done
    header
    printf '%s\n' "${rows[@]}"
    ;;
  windows-x64)
    prefix="$PWD/build/windows-x64/bench-service-prefix"
    run=(bash "$PWD/tests/wine/wine-run.sh" "$prefix")
    service="LauncherBenchService"
    bash tests/wine/wine-prefix.sh stop "$prefix" >/dev/null 2>&1 || true
    bash tests/wine/wine-prefix.sh start "$prefix"
    cleanup() {
      "${run[@]}" sc stop "$service" >/dev/null 2>&1 || true
      "${run[@]}" sc delete "$service" >/dev/null 2>&1 || true
      bash tests/wine/wine-prefix.sh stop "$prefix"
      rm -rf "$work"
    }
    app="$work/app"
    client="$work/jre/bin/client"
    mkdir -p "$app" "$client"
    cp build/windows-x64/launcher.exe "$app/svc.exe"
    cp build/windows-x64/tests/jvm_double/plain/jvm.dll "$client/"
    cp build/windows-x64/tests/service_probe.exe "$work/"
    printf 'classes=app/Main\nservice_stop=present\nservice_main=wait_for_stop\n' >"$client/jvm_double.script"
    : >"$client/jvm_double.log"
    printf '[Java Runtime Environment]\r\nJRE Path=Z:%s\r\nMain Class=app.Main\r\n[Application]\r\nApplication Type=service\r\n[Class Path]\r\nClass Path=app.jar\r\n' \
      "${work//\//\\}\\jre" >"$app/svc.ini"
    "${run[@]}" sc create "$service" binPath= "Z:${app//\//\\}\\svc.exe" >/dev/null
    probe() { "${run[@]}" "$work/service_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
    for i in $(seq "$cycles"); do
      "${run[@]}" sc start "$service" >/dev/null 2>&1 || true
      for _ in $(seq 200); do
        [ "$(grep -c '^service main waits for stop$' "$client/jvm_double.log")" -ge "$i" ] && break
        sleep 0.05
      done
      pid="$(probe query "$service" | grep -o "pid=[0-9]*" | cut -d= -f2 || true)"
      stops_before="$(grep -c '^stop of app/Main$' "$client/jvm_double.log" || true)"
      stopped="$(probe stop "$service" 3000 || true)"
      ended="$(probe ends "${pid:-0}" 3000 || true)"
      stops=$(($(grep -c '^stop of app/Main$' "$client/jvm_double.log" || true) - stops_before))
      state=fail
      [[ "$stopped" == "state=1 "* ]] && [[ "$ended" == "ended "* ]] && state=ok
      [ "$state" = ok ] || echo "cycle $i: pid=${pid:-none} stop: $stopped; process: $ended" >&2
      printf '%s %s %d\n' "$state" "$(grep -o 'after=[0-9]*' <<<"$stopped" | cut -d= -f2)" "$stops" \
        >>"$work/windows"
      # The service must be stopped for the next start; a failed cycle is
      # given time to catch up.
      [ "$state" = ok ] || probe wait "$service" 1 10000 >/dev/null || true
    done
    left="$(pgrep -fc "$(basename "$work")" || true)"
    header
    summary "Windows x64 under wine, service control manager, VM double" "$work/windows" "$left"
    ;;
  *)
    echo "usage: $0 linux|windows-x64 [CYCLES]" >&2
    exit 2
    ;;
esac
