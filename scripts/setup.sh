#!/usr/bin/env bash
# Installs the Debian packages the project needs (only the missing ones, so a second run takes
# seconds) and configures and builds one build tree.
#   scripts/setup.sh [debug|asan|release|package]   (default: debug)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-debug}

packages=(qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-tools-dev qt6-l10n-tools
          qt6-translations-l10n libsqlite3-dev libpq-dev libgtest-dev libbenchmark-dev cmake g++ ninja-build
          postgresql-15 xvfb xauth poppler-utils fonts-dejavu-core clang libclang-rt-14-dev
          clang-format nodejs python3 python3-zeep python3-lxml fonts-liberation2 ccache
          libxlsxwriter-dev libminizip-dev python3-openpyxl dpkg-dev file desktop-file-utils mold)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Some Node.js builds carry npm inside and conflict with the separate package: ask for it only
# when no npm is there.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "setup: installing ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

case "$kind" in
    debug | asan | release | package) ;;
    *) echo "setup: unknown build kind '$kind'" >&2; exit 2 ;;
esac
# The build kinds are the presets of CMakePresets.json.
build="$root/build/$kind"
(cd "$root" && cmake --preset "$kind" >&2 && cmake --build --preset "$kind" -j"$(nproc)" >&2)
echo "$build"
