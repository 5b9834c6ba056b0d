#!/bin/sh
# The long run of the database kill test: a child posts through a table cursor and is killed at random
# moments, KILLS times (default 1000); after every kill the file must pass SQLite's integrity check and
# hold every post the child reported done. With --postgres, the lab store instead: a throwaway server is
# stopped at once (pg_ctl stop -m immediate) KILLS times (default 200) under four posting clients, and
# every post a client reported done must be there after each restart. The test suite runs short versions.
#   scripts/kill-test.sh [--postgres] [KILLS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
if [ "${1:-}" = "--postgres" ]; then
    LARVENTA_KILLS=${2:-200} QT_QPA_PLATFORM=offscreen "$root/scripts/with-postgres.sh" \
        "$root/build/bin/database_kill_tests" --gtest_filter='*OnPostgreSQL*'
    exit
fi
LARVENTA_KILLS=${1:-1000} QT_QPA_PLATFORM=offscreen "$root/build/bin/database_kill_tests" --gtest_filter='-*OnPostgreSQL*'
