#!/bin/sh
# The lab load benchmark: CLIENTS processes (default 30: two teachers posting, the rest students pressing
# "Начать") on one SQLite file and then on a throwaway PostgreSQL server, SECONDS each (default 300);
# prints the 95th percentile of "Начать", the errors and the lost posts side by side.
#   scripts/lab-load.sh [CLIENTS] [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TYPE=Release "$root/scripts/build.sh"
"$root/scripts/with-postgres.sh" "$root/build/bin/lab_load" --clients "${1:-30}" --seconds "${2:-300}"
