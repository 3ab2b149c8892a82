#!/usr/bin/env bash
# wine-prefix.sh start|stop|boot PREFIX
# wine-prefix.sh own PREFIX COMMAND [ARGS...]
#   start: readies the test run's wine prefix and keeps one wineserver alive
#          for the run; a prefix that does not exist yet is copied from the
#          booted one named by LAUNCHER_WINE_TEMPLATE, when there is one.
#   stop:  ends that server.
#   boot:  creates and boots a prefix to copy from, and waits until its
#          server has written everything and ended.
#   own:   runs COMMAND with a prefix and a server of its own, started and
#          ended around it, for a test that changes the prefix's settings or
#          must not meet the desktops other tests leave behind.
set -euo pipefail
action="$1"
export WINEPREFIX="$2"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
case "$action" in
  start)
    template="${LAUNCHER_WINE_TEMPLATE:-}"
    if [ ! -e "$WINEPREFIX" ] && [ -n "$template" ] && [ -f "$template/system.reg" ]; then
      # A copy of a booted prefix starts in a second; booting one takes
      # ten or more. Registry files hold no path of the prefix itself.
      mkdir -p "$(dirname "$WINEPREFIX")"
      cp -a "$template" "$WINEPREFIX.copy"
      mv "$WINEPREFIX.copy" "$WINEPREFIX"
    fi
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
  boot)
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
    # Without a persistent server the server ends a few seconds after the
    # last program, once it has saved the registry.
    /usr/lib/wine/wineserver -w
    ;;
  own)
    shift 2
    bash "$0" start "$WINEPREFIX"
    set +e
    "$@"
    status=$?
    bash "$0" stop "$WINEPREFIX"
    exit "$status"
    ;;
  *)
    echo "usage: $0 start|stop|boot PREFIX, or $0 own PREFIX COMMAND..." >&2
    exit 2
    ;;
esac
