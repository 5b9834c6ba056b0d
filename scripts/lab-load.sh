#!/bin/sh
# The lab load benchmark: CLIENTS processes (default 30: two teachers posting, the rest students pressing
# "Начать") on one SQLite file and then on a throwaway PostgreSQL server, SECONDS each (default 300);
# prints the 95th percentile of "Начать", the errors and the lost posts side by side, and the peak of
# the clients' sessions on the server. Every client holds one session for the whole run, as a lab PC
# does all day, so the server is given max_connections for all of them and a margin.
#   scripts/lab-load.sh [CLIENTS] [SECONDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TYPE=Release "$root/scripts/build.sh"
clients=${1:-30}
LARVENTA_PG_MAX_CONNECTIONS=$(( clients + 50 > 200 ? clients + 50 : 200 )) \
    "$root/scripts/with-postgres.sh" "$root/build/bin/lab_load" --clients "$clients" --seconds "${2:-300}"
