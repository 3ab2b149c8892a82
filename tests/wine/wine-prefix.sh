#!/usr/bin/env bash
# wine-prefix.sh start|stop PREFIX: creates the test run's wine prefix and
# keeps one wineserver alive for the run, or ends that server.
set -euo pipefail
action="$1"
export WINEPREFIX="$2"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
case "$action" in
  start)
    mkdir -p "$WINEPREFIX"
    # Every process left running must let go of the test's output, or ctest
    # would wait for it.
    /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
    # The first program on a new server boots the prefix (creating it when
    # needed) and waits for that. An explicit "wineboot -i" would boot it a
    # second time, in parallel: two service control managers then share
    # the prefix, and each service call reaches one of them at random.
    /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop)
    /usr/lib/wine/wineserver -k || true
    ;;
  *)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
