#!/usr/bin/env bash
# Sets everything up and runs the main job: the host program on its seeded SQLite database,
# opening the delivery-locations screen as the ERP does (modal). Without a display it runs under
# Xvfb, saves a screenshot of what the user sees and prints the screenshot's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" debug | tail -n 1)
data="$root/build/run"
mkdir -p "$data"
host=("$build/bin/norva-host" --database "$data/norva-demo.db" --open "${NORVA_OPEN:-modal}" "$@")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "${host[@]}"
fi
shot="$data/screenshot-$(date +%Y%m%d-%H%M%S).png"
xvfb-run -a -s "-screen 0 1280x800x24" "${host[@]}" --screenshot "$shot" >/dev/null
echo "$shot"
