#!/usr/bin/env bash
# Builds the Debian package from an optimised build installed under /usr (build/package) and
# prints the package's path on its last line.
#   scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" package | tail -n 1)
rm -rf "$build/deb"
(cd "$build" && cpack -G DEB -B "$build/deb" >&2)
deb=$(find "$build/deb" -maxdepth 1 -name '*.deb' -print -quit)
[ -n "$deb" ] || { echo "package: no package was written" >&2; exit 1; }
echo "$deb"
