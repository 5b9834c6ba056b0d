#!/bin/sh
# Runs a command beside a throwaway PostgreSQL server of its own: a new cluster in a temporary
# directory, reached only through a private socket directory, stopped and removed when the command
# ends. The command finds it through PGHOST, PGPORT and PGUSER (the cluster's superuser, which logs in
# without a password over that socket; every other role needs its SCRAM password), and through
# LARVENTA_TEST_POSTGRES=1, which the tests that need a server look for. The server also listens on
# 127.0.0.1 (LARVENTA_PG_TCP_HOST, the same port) with TLS on, a self-signed certificate of its own,
# where every role logs in with its SCRAM password over TLS; its lines in pg_hba.conf are the last
# ones, so that a test may put others before them and reload. LARVENTA_PG_CTL, LARVENTA_PG_DATA and
# LARVENTA_PG_LOG let a test stop, start and reload the server. As root the server runs as the postgres user.
# LARVENTA_PG_MAX_CONNECTIONS sets the server's max_connections (200 unless given).
#   scripts/with-postgres.sh command [argument...]
set -eu
bin=${LARVENTA_PG_BIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$bin/initdb" ]; then
    echo "Не найден сервер PostgreSQL 15 ($bin/initdb): установите пакет postgresql (scripts/install-deps.sh)." >&2
    exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
mkdir "$work/data" "$work/socket"
as_server=""
if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$work/data" "$work/socket"
    as_server="runuser -u postgres --"
fi
started=""
cleanup() {
    [ -n "$started" ] && $as_server "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! $as_server "$bin/initdb" -D "$work/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth=trust >"$work/initdb.log" 2>&1; then
    echo "initdb не создал кластер:" >&2
    cat "$work/initdb.log" >&2
    exit 1
fi
# The superuser comes in over the private socket without a password; every other role gives its own,
# over the socket or over TLS on the loopback address.
{
    echo "local all postgres trust"
    echo "local all all scram-sha-256"
    echo "hostssl all all 127.0.0.1/32 scram-sha-256"
} >"$work/hba"
$as_server sh -c "cat '$work/hba' > '$work/data/pg_hba.conf'"
if ! openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -keyout "$work/server.key" \
        -out "$work/server.crt" >"$work/openssl.log" 2>&1; then
    echo "openssl не сделал сертификат сервера:" >&2
    cat "$work/openssl.log" >&2
    exit 1
fi
chmod 600 "$work/server.key"
[ -n "$as_server" ] && chown postgres: "$work/server.key" "$work/server.crt"
cat >>"$work/settings" <<SETTINGS
listen_addresses = '127.0.0.1'
unix_socket_directories = '$work/socket'
ssl = on
ssl_cert_file = '$work/server.crt'
ssl_key_file = '$work/server.key'
# Nothing here outlives the run, and the machine does not crash under it: no flush to the disk. Commits
# still wait for their WAL to reach the kernel, so stopping the server at once loses nothing acknowledged.
fsync = off
full_page_writes = off
max_connections = ${LARVENTA_PG_MAX_CONNECTIONS:-200}
SETTINGS
$as_server sh -c "cat '$work/settings' >> '$work/data/postgresql.conf'"
# A port of the loopback address that no other server holds: several suites run side by side, so a
# port another took first makes the next try take another (the last port line of the file counts).
for try in 1 2 3 4 5 6 7 8; do
    port=$(( 20000 + ($$ * 8 + try * 7919) % 40000 ))
    $as_server sh -c "echo 'port = $port' >> '$work/data/postgresql.conf'"
    if $as_server "$bin/pg_ctl" -D "$work/data" -l "$work/socket/server.log" -w -t 60 start >/dev/null 2>&1; then
        started=yes
        break
    fi
done
if [ -z "$started" ]; then
    echo "Сервер PostgreSQL не запустился:" >&2
    cat "$work/socket/server.log" >&2
    exit 1
fi

export PGHOST="$work/socket" PGPORT="$port" PGUSER=postgres PGDATABASE=postgres
export LARVENTA_TEST_POSTGRES=1 LARVENTA_PG_TCP_HOST=127.0.0.1
export LARVENTA_PG_CTL="$as_server $bin/pg_ctl" LARVENTA_PG_DATA="$work/data" LARVENTA_PG_LOG="$work/socket/server.log"
status=0
"$@" || status=$?
exit "$status"
