#!/usr/bin/env bash
# Installs the CNPJ reference package from the npm registry into the build tree. Install scripts
# of registry packages are code nobody here has looked at: they never run. On a machine that
# cannot reach the registry the differential test has nothing to compare with: outside CI that is
# said and the test skips itself; under CI the suite must not lose the comparison, so it fails.
set -uo pipefail
npm=$1
cd "$2" || exit 1
if "$npm" ci --no-audit --no-fund --ignore-scripts; then
    exit 0
fi
if [ "${CI:-}" = "true" ]; then
    echo "cnpj reference: the npm registry could not be reached" >&2
    exit 1
fi
echo "cnpj reference: the npm registry could not be reached; the differential test is skipped"
exit 0
