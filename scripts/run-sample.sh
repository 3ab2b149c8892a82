#!/usr/bin/env bash
# Sets everything up, builds the Linux launcher as it is shipped and the
# sample application, and starts the sample through the launcher, the way a
# user starts a shipped Java program. Only the compiler, CMake and a JDK are
# installed, and only the launcher and the sample are built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh sample
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release --target launcher sample

app="$(mktemp -d)"
trap 'rm -rf "$app"' EXIT
cp build/linux-release/launcher "$app/tool"
cp sample/tool.ini "$app/tool.ini"
cp build/linux-release/sample/sample.jar "$app/"
echo "Starting $app/tool with the arguments: one \"two words\" drei"
set +e
"$app/tool" one "two words" drei
status=$?
set -e
echo "The launcher ended with exit code $status."
