#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each; every line printed is
#   ratio <name> <value>   (the module's cost over its baseline: lower is better) or
#   figure <name> <value> <unit>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" release | tail -n 1)
export QT_QPA_PLATFORM=offscreen
# The PostgreSQL benchmarks read from a throwaway cluster on loopback.
if [ -z "${NORVA_TEST_PG:-}" ]; then
    pgroot=$(mktemp -d "${TMPDIR:-/tmp}/norva-pg.XXXXXX")
    chmod 755 "$pgroot"
    trap '"$root/scripts/pg_cluster.sh" stop "$pgroot/cluster"; rmdir "$pgroot" 2>/dev/null || true' EXIT
    NORVA_TEST_PG=$("$root/scripts/pg_cluster.sh" start "$pgroot/cluster" | tail -n 1)
    export NORVA_TEST_PG
fi
shopt -s nullglob
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] && "$b"
done
