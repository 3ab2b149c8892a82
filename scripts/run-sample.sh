#!/usr/bin/env bash
# Sets everything up, builds the Linux launcher and starts the sample
# application through it, the way a user starts a shipped Java program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux

app="$(mktemp -d)"
trap 'rm -rf "$app"' EXIT
cp build/linux/launcher "$app/tool"
cp sample/tool.ini "$app/tool.ini"
[ -f build/linux/sample/sample.jar ] && cp build/linux/sample/sample.jar "$app/"
echo "Starting $app/tool with the arguments: one \"two words\" drei"
set +e
"$app/tool" one "two words" drei
status=$?
set -e
echo "The launcher ended with exit code $status."
