#!/bin/sh
# Configures and builds the whole tree into build/ (Release with debug info unless BUILD_TYPE says otherwise).
# JOBS limits the parallel compile jobs (default: one per processor).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$root/build" --parallel "${JOBS:-$(nproc)}"
