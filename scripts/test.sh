#!/usr/bin/env bash
# Sets everything up and runs every test: the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, then the Debian package built
# and checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$("$root/scripts/setup.sh" asan | tail -n 1)

export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: GCC 12's sanitizer run time (newer ones no longer guess so) takes a
# dynamic thread-local block whose address happens to lie 16 bytes past a page boundary for one
# with the header glibc dropped in 2.25, reads two words of the block as its bounds, and its leak
# tracer then dies scanning a range of tens of gigabytes ("Tracer caught signal 11", "DTLS ... at
# 0x...2936-0x800003a38"). Where a block lands depends on the machine, so a test passed on one and
# failed every time on another. Without the interception only the thread-local blocks of libraries
# loaded after start are left out of the roots; static TLS and every stack stay roots, and a block
# left out can only make a leak be reported, never hide one. The test programs set it themselves
# (tests/support/QtTestMain.cpp); here it also reaches the host processes that tests start.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# What runs in the background and the throwaway cluster end however the run ends.
pgroot=""
package_pid=""
cleanup() {
    [ -z "$package_pid" ] || kill -- "-$package_pid" 2>/dev/null || true
    if [ -n "$pgroot" ]; then
        "$root/scripts/pg_cluster.sh" stop "$pgroot/cluster"
        rmdir "$pgroot" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# The package from its own optimised tree, built meanwhile at the lowest priority: the tests wait
# on the server, on timers and on child processes much of the time, and the build takes only what
# they leave (it took three minutes of a fresh run after them). Its build talk goes to a log shown
# only on failure; a second run compiles only what changed (the compiler cache serves the rest).
log="$root/build/package.log"
package_out="$root/build/package.out"
# A process group of its own, so that an early end takes its compilers down with it.
setsid nice -n 19 "$root/scripts/package.sh" >"$package_out" 2>"$log" &
package_pid=$!

# A throwaway PostgreSQL cluster on loopback for the tests that run on both engines. An address
# given from outside (NORVA_TEST_PG) is used instead.
if [ -z "${NORVA_TEST_PG:-}" ]; then
    pgroot=$(mktemp -d "${TMPDIR:-/tmp}/norva-pg.XXXXXX")
    chmod 755 "$pgroot"
    NORVA_TEST_PG=$("$root/scripts/pg_cluster.sh" start "$pgroot/cluster" | tail -n 1)
    export NORVA_TEST_PG
fi

# The fuzz targets first, so that the test runner's summary comes after them.
if [ -x "$root/fuzz/run.sh" ]; then
    "$root/fuzz/run.sh" "${NORVA_FUZZ_SECONDS:-30}" 2>&1 | tail -n 15
fi

ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

status=0
wait "$package_pid" || status=$?
package_pid=""
if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    exit 1
fi
"$root/scripts/check_package.sh" "$(tail -n 1 "$package_out")"
