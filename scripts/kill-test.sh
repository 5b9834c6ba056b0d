#!/bin/sh
# The long run of the database kill test: a child posts through a table cursor and is killed at random
# moments, KILLS times (default 1000); after every kill the file must pass SQLite's integrity check and
# hold every post the child reported done. The test suite runs a short version of it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
LARVENTA_KILLS=${1:-1000} QT_QPA_PLATFORM=offscreen "$root/build/bin/database_kill_tests"
