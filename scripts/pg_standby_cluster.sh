#!/usr/bin/env bash
# A throwaway PostgreSQL 15 primary with a synchronous streaming standby, on loopback only, in a
# folder of its own: the deployment a company runs for failover, small enough for a test.
#   scripts/pg_standby_cluster.sh start DIR         creates and starts both servers; prints on
#                                                   its last line libpq's connection string for
#                                                   both (host=... port=a,b ...
#                                                   target_session_attrs=read-write)
#   scripts/pg_standby_cluster.sh kill-primary DIR  SIGKILL to the primary and all its processes,
#                                                   as a machine that fails
#   scripts/pg_standby_cluster.sh promote DIR       the standby becomes the primary (alone, so
#                                                   commits do not wait for a standby it lacks)
#   scripts/pg_standby_cluster.sh rejoin DIR        the killed server comes back as the new
#                                                   primary's synchronous standby; returns once
#                                                   it is in sync
#   scripts/pg_standby_cluster.sh primary-port DIR  the port of the primary now
#   scripts/pg_standby_cluster.sh stop DIR          stops both and removes DIR
# The two servers live in DIR/a and DIR/b. The password is random per cluster and lives only in
# DIR/pgpass (readable by its owner) and in the printed string. As root (CI), the servers run as
# the `postgres` user, which they must.
set -euo pipefail
usage="usage: pg_standby_cluster.sh start|kill-primary|promote|rejoin|primary-port|stop DIR"
action=${1:?$usage}
dir=${2:?$usage}
bin=${NORVA_PG_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

owned() { # a file or folder of ours that the server user must own
    [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$@"
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

other() { [ "$1" = a ] && echo b || echo a; }
primary() { cat "$dir/primary"; }
port_of() { cat "$dir/$1.port"; }

# Settings of either server; the primary's synchronous standby is named in start and rejoin.
settings() {
    local node=$1
    cat >>"$dir/$node/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
port = $(port_of "$node")
unix_socket_directories = '$dir'
max_connections = 200
# Throwaway servers: no fsync (a killed server loses nothing the kernel holds), but every commit
# waits for the standby, which is what failover relies on.
fsync = off
synchronous_commit = on
wal_keep_size = '256MB'
hot_standby = on
cluster_name = '$node'
EOF
}

start_node() {
    as_owner "$bin/pg_ctl" -D "$dir/$1/data" -l "$dir/$1/server.log" -w -t 60 start >/dev/null ||
        { cat "$dir/$1/server.log" >&2; exit 1; }
}

sql() { # sql NODE STATEMENT: runs it on that server, prints the result unaligned
    as_owner env PGPASSFILE="$dir/pgpass" "$bin/psql" -X -qAt \
        -h 127.0.0.1 -p "$(port_of "$1")" -U postgres -d postgres -c "$2"
}

# A standby of `from` in `node`, copied from it while it runs, following it synchronously.
make_standby() {
    local node=$1 from=$2
    rm -rf "$dir/$node"
    mkdir -p "$dir/$node"
    chmod 700 "$dir/$node"
    owned "$dir/$node"
    as_owner env PGPASSFILE="$dir/pgpass" "$bin/pg_basebackup" -h 127.0.0.1 -p "$(port_of "$from")" \
        -U postgres -D "$dir/$node/data" -X stream -c fast >"$dir/$node/basebackup.log" 2>&1 ||
        { cat "$dir/$node/basebackup.log" >&2; exit 1; }
    settings "$node"
    cat >>"$dir/$node/data/postgresql.conf" <<EOF
primary_conninfo = 'host=127.0.0.1 port=$(port_of "$from") user=postgres passfile=$dir/pgpass application_name=$node'
EOF
    as_owner touch "$dir/$node/data/standby.signal"
    start_node "$node"
    sql "$from" "ALTER SYSTEM SET synchronous_standby_names = '$node'" >/dev/null
    sql "$from" "SELECT pg_reload_conf()" >/dev/null
    # In sync once the primary names it so; until then a commit could be the primary's alone.
    for _ in $(seq 1 300); do
        [ "$(sql "$from" "SELECT count(*) FROM pg_stat_replication WHERE application_name = '$node' AND sync_state = 'sync' AND state = 'streaming'")" = 1 ] && return 0
        sleep 0.1
    done
    echo "pg_standby_cluster: the standby $node did not come in sync" >&2
    exit 1
}

connection_string() {
    local password
    password=$(cut -d: -f5 "$dir/pgpass")
    echo "host=127.0.0.1,127.0.0.1 port=$(port_of a),$(port_of b) dbname=postgres user=postgres password=$password target_session_attrs=read-write connect_timeout=2"
}

case "$action" in
start)
    [ -x "$bin/initdb" ] || { echo "pg_standby_cluster: PostgreSQL 15 not found in $bin" >&2; exit 1; }
    mkdir -p "$dir/a"
    chmod 700 "$dir" "$dir/a"
    if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$(dirname "$dir")"; then
        echo "pg_standby_cluster: the user postgres cannot reach $(dirname "$dir")" >&2
        exit 1
    fi
    owned "$dir" "$dir/a"
    password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
    printf '%s\n' "$password" >"$dir/pwfile"
    printf '127.0.0.1:*:*:postgres:%s\n' "$password" >"$dir/pgpass"
    chmod 600 "$dir/pwfile" "$dir/pgpass"
    owned "$dir/pwfile" "$dir/pgpass"
    free_port >"$dir/a.port"
    free_port >"$dir/b.port"
    as_owner "$bin/initdb" -D "$dir/a/data" -U postgres --pwfile="$dir/pwfile" \
        -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/a/initdb.log" 2>&1 ||
        { cat "$dir/a/initdb.log" >&2; exit 1; }
    rm -f "$dir/pwfile"
    settings a
    echo a >"$dir/primary"
    start_node a
    make_standby b a
    connection_string
    ;;
kill-primary)
    node=$(primary)
    pid=$(head -n 1 "$dir/$node/data/postmaster.pid")
    # The whole server at once, as when its machine fails: the postmaster and every process it
    # started (sessions, WAL sender, writers), by their ids.
    children=$(pgrep -P "$pid" || true)
    kill -KILL "$pid" $children 2>/dev/null || true
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    ;;
promote)
    node=$(other "$(primary)")
    as_owner "$bin/pg_ctl" -D "$dir/$node/data" -w -t 60 promote >/dev/null
    # Alone now: a commit must not wait for a standby that is not there.
    sql "$node" "ALTER SYSTEM SET synchronous_standby_names = ''" >/dev/null
    sql "$node" "SELECT pg_reload_conf()" >/dev/null
    echo "$node" >"$dir/primary"
    ;;
rejoin)
    node=$(primary)
    make_standby "$(other "$node")" "$node"
    ;;
primary-port)
    port_of "$(primary)"
    ;;
stop)
    for node in a b; do
        if [ -f "$dir/$node/data/postmaster.pid" ]; then
            as_owner "$bin/pg_ctl" -D "$dir/$node/data" -m immediate -w stop >/dev/null 2>&1 || true
        fi
    done
    rm -rf "$dir"
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
