#!/usr/bin/env bash
# Checks a built Debian package: its metadata, the files it installs, that the installed host finds
# its libraries and module from where they stand, and that it starts, seeds its demo database in
# the user's data folder (never beside the program) and shows the delivery-locations screens.
#   scripts/check_package.sh PACKAGE.deb
set -euo pipefail
deb=${1:?usage: check_package.sh PACKAGE.deb}
name=norva-locais-entrega
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch/norva
failures=0
fail() {
    echo "check_package: $*" >&2
    failures=$((failures + 1))
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "package name is '$(field Package)', not $name"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "architecture is '$(field Architecture)'"
[ -n "$(field Version)" ] || fail "no version"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
depends=$(field Depends)
# What the programs link (found by dpkg-shlibdeps) and what Qt loads at run time (declared).
for dep in libqt6core6 libqt6widgets6 libqt6printsupport6 libqt6sql6 libqt6sql6-sqlite \
    libqt6sql6-psql libsqlite3-0 libpq5 fonts-dejavu-core fonts-liberation2; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -q libxlsxwriter <<<"$depends" || fail "Depends lacks libxlsxwriter: $depends"
grep -q libminizip <<<"$depends" || fail "Depends lacks libminizip: $depends"
! grep -Eq 'libasan|libubsan' <<<"$depends" || fail "a sanitizer build was packaged: $depends"

expected=$(
    cat <<LIST
./usr/bin/norva-host
./$libdir/liblocal_entrega.so
./$libdir/libnorva_platform.so
./usr/share/applications/norva-host.desktop
./usr/share/doc/$name/demo-data-sources.md
./usr/share/icons/hicolor/scalable/apps/norva-host.svg
LIST
)
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$files" = "$(sort <<<"$expected")" ] ||
    fail "files differ from the expected list:$(diff <(sort <<<"$expected") <(echo "$files"))"

work=$(mktemp -d "${TMPDIR:-/tmp}/norva-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$deb" "$work/root"
host=$work/root/usr/bin/norva-host
module=$work/root/$libdir/liblocal_entrega.so

exports=$(nm -D --defined-only "$module" | awk '$2 == "T" { print $3 }' | sort | tr '\n' ' ')
[ "$exports" = "DBSync LibExit ex_local_entrega " ] || fail "the module exports: $exports"
for elf in "$host" "$module" "$work/root/$libdir/libnorva_platform.so"; do
    missing=$(ldd "$elf" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$(basename "$elf") cannot find: $missing"
done
platform=$(ldd "$host" | grep -F libnorva_platform.so || true)
grep -qF "=> $work/root/usr/bin/../lib/$multiarch/norva/" <<<"$platform" ||
    fail "the host does not take the platform run time from the package: $platform"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/root/usr/share/applications/norva-host.desktop" ||
        fail "the desktop entry is not valid"
fi

# The installed host on its own: a fresh user, nothing given but the screen to open.
home=$work/home
mkdir -p "$home"
touch "$work/stamp"
shot=$work/shot.png
if ! env -u NORVA_MODULE HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    "$host" --open detail --screenshot "$shot" >"$work/host.log" 2>&1; then
    fail "the installed host failed: $(tail -n 5 "$work/host.log")"
fi
[ -s "$shot" ] || fail "the installed host saved no screenshot"
[ -s "$home/.local/share/Norva/norva-host/norva-demo.db" ] ||
    fail "no demo database in the user's data folder"
written=$(find "$work/root" -newer "$work/stamp" -print)
[ -z "$written" ] || fail "the host wrote into its installed folders: $written"

if [ "$failures" -gt 0 ]; then
    echo "check_package: $failures failure(s) in $deb" >&2
    exit 1
fi
echo "check_package: $(basename "$deb") ok ($(wc -l <<<"$files") files, $(field Installed-Size) KiB)"
