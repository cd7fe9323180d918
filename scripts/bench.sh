#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each; every line printed is
#   ratio <name> <value>   (the module's cost over its baseline: lower is better) or
#   figure <name> <value> <unit>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" release | tail -n 1)
export QT_QPA_PLATFORM=offscreen
shopt -s nullglob
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] && "$b"
done
