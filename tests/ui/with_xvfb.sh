#!/usr/bin/env bash
# with_xvfb.sh COMMAND [ARGS...]: runs COMMAND with DISPLAY set to an X
# server of its own, which is ended afterwards. Xvfb picks a free display
# number itself, so tests that run side by side never share a screen.
set -u
folder="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do
  [ -s "$folder/display" ] && break
  sleep 0.1
done
if [ ! -s "$folder/display" ]; then
  echo "Xvfb did not start"
  kill "$server" 2>/dev/null
  rm -rf "$folder"
  exit 1
fi
export DISPLAY=":$(head -1 "$folder/display")"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$folder"
exit "$status"
