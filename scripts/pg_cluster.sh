#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for tests and benchmarks, on loopback only, in a folder of
# its own.
#   scripts/pg_cluster.sh start DIR   creates and starts it; prints its address on the last line,
#                                     postgres://postgres:<password>@127.0.0.1:<port>/postgres
#   scripts/pg_cluster.sh stop DIR    stops it and removes DIR
#   scripts/pg_cluster.sh halt DIR    stops the server (fast: sessions are ended) and keeps DIR
#   scripts/pg_cluster.sh resume DIR  starts the halted server again on the same port
# The password is random per cluster and lives only in DIR (readable by its owner) and in the
# printed address. As root (CI), the server runs as the `postgres` user, which it must.
set -euo pipefail
action=${1:?usage: pg_cluster.sh start|stop|halt|resume DIR}
dir=${2:?usage: pg_cluster.sh start|stop|halt|resume DIR}
bin=${NORVA_PG_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

start_server() {
    local port=$1
    # Durability is not needed for a throwaway cluster; speed is.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
}

case "$action" in
start)
    [ -x "$bin/initdb" ] || { echo "pg_cluster: PostgreSQL 15 not found in $bin" >&2; exit 1; }
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$(dirname "$dir")"; then
        echo "pg_cluster: the user postgres cannot reach $(dirname "$dir")" >&2
        exit 1
    fi
    [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$dir"
    password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
    printf '%s\n' "$password" > "$dir/pwfile"
    [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$dir/pwfile"
    chmod 600 "$dir/pwfile"
    as_owner "$bin/initdb" -D "$dir/data" -U postgres --pwfile="$dir/pwfile" \
        -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    rm -f "$dir/pwfile"
    # A free loopback port: ask the kernel for one, then hand it to the server.
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    start_server "$port"
    echo "$port" > "$dir/port"
    echo "postgres://postgres:$password@127.0.0.1:$port/postgres"
    ;;
stop)
    if [ -d "$dir/data" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
halt)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
resume)
    start_server "$(cat "$dir/port")"
    ;;
*)
    echo "usage: pg_cluster.sh start|stop|halt|resume DIR" >&2
    exit 2
    ;;
esac
