#!/bin/sh
# Builds Ларвента's benchmarks and runs them: on the offscreen platform, and under X on an Xvfb of their
# own with a window manager (or on the X server LARVENTA_X_DISPLAY names).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TYPE=Release "$root/scripts/build.sh"
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
for benchmark in "$root"/build/bin/*_bench; do
    "$root/scripts/under-x.sh" --window-manager "$benchmark" "$@"
done
