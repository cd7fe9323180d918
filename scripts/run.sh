#!/usr/bin/env bash
# Sets everything up and runs the main job: the host program on its seeded SQLite database,
# opening the delivery-locations screen as the ERP does (modal). Without a display it runs under
# Xvfb, saves a screenshot of what the user sees and prints the screenshot's path last.
#   scripts/run.sh --pg [switches]   the same on a throwaway PostgreSQL 15 cluster (loopback,
#                                     temporary folder), which the host seeds; stopped and removed
#                                     when the host exits
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" debug | tail -n 1)
data="$root/build/run"
# The demo database is the user's alone.
mkdir -p "$data"
chmod 700 "$data"
database="$data/norva-demo.db"
if [ "${1:-}" = "--pg" ]; then
    shift
    pgroot=$(mktemp -d "${TMPDIR:-/tmp}/norva-run-pg.XXXXXX")
    chmod 755 "$pgroot"
    trap '"$root/scripts/pg_cluster.sh" stop "$pgroot/cluster"; rmdir "$pgroot" 2>/dev/null || true' EXIT
    url=$("$root/scripts/pg_cluster.sh" start "$pgroot/cluster" | tail -n 1)
    # The password travels in libpq's environment, never on the command line (ps shows that).
    rest=${url#postgres://postgres:}
    export PGPASSWORD=${rest%%@*}
    database="postgres://postgres@${rest#*@}"
fi
host=("$build/bin/norva-host" --database "$database" --open "${NORVA_OPEN:-modal}" "$@")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "${host[@]}"
    exit
fi
shot="$data/screenshot-$(date +%Y%m%d-%H%M%S).png"
xvfb-run -a -s "-screen 0 1280x800x24" "${host[@]}" --screenshot "$shot" >/dev/null
echo "$shot"
