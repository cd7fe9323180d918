#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each; every line printed is
#   ratio <name> <value>   (the module's cost over its baseline: lower is better) or
#   figure <name> <value> <unit>
# A benchmark that fails says so on stderr and the others still run; the command exits non-zero
# at the end when any failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" release | tail -n 1)
export QT_QPA_PLATFORM=offscreen
# The PostgreSQL benchmarks read from a throwaway cluster on loopback; each creates the host
# schema it needs there.
if [ -z "${NORVA_TEST_PG:-}" ]; then
    pgroot=$(mktemp -d "${TMPDIR:-/tmp}/norva-pg.XXXXXX")
    chmod 755 "$pgroot"
    trap '"$root/scripts/pg_cluster.sh" stop "$pgroot/cluster"; rmdir "$pgroot" 2>/dev/null || true' EXIT
    NORVA_TEST_PG=$("$root/scripts/pg_cluster.sh" start "$pgroot/cluster" | tail -n 1)
    export NORVA_TEST_PG
fi
shopt -s nullglob
failed=()
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] || continue
    status=0
    "$b" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "bench: $(basename "$b") failed (exit status $status)" >&2
        failed+=("$(basename "$b")")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "bench: ${#failed[@]} benchmark(s) failed: ${failed[*]}" >&2
    exit 1
fi
