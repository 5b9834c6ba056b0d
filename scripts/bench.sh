#!/bin/sh
# Builds Ларвента and runs its benchmarks.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TYPE=Release "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
for benchmark in "$root"/build/bin/*_bench; do
    "$benchmark" "$@"
done
