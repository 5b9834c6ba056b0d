#!/bin/sh
# Builds Ларвента with its tests (installing what it needs), checks the format, runs every fuzz target
# over its corpus, then every test headless.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
# Names the files clang-format would change; without --warn it fails on them.
"$root/scripts/check-format.sh"
"$root/scripts/fuzz.sh"
export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd "$root/build"
ctest --output-on-failure --timeout 600 --parallel "${JOBS:-$(nproc)}"
