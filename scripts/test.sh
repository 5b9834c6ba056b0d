#!/bin/sh
# Builds Ларвента with its tests (installing what it needs), checks the format, runs every fuzz target
# over its corpus, then every test headless in ru_RU.UTF-8 and the file format tests again in C.UTF-8.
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
# Every test in the users' locale, Russian in UTF-8 (a decimal comma, Russian system messages), then
# the tests of file formats (label "format") once more in the C locale: what a file holds must follow
# neither. Both runs report before the script fails.
unset LANGUAGE
status=0
LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 ctest --output-on-failure --timeout 600 --parallel "${JOBS:-$(nproc)}" ||
    status=1
LANG=C.UTF-8 LC_ALL=C.UTF-8 ctest -L format --output-on-failure --timeout 600 --parallel "${JOBS:-$(nproc)}" ||
    status=1
exit "$status"
