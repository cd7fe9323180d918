#!/usr/bin/env bash
# Builds the SQL fuzz target with clang (libFuzzer, ASan, UBSan) and runs it for a bounded time.
#   fuzz/run.sh [seconds]   (default 30)
# Exits non-zero when the fuzzer finds a crash, a leak or undefined behaviour; the reproducer
# is left in build/fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
out="$root/build/fuzz"
mkdir -p "$out/corpus"
cxx=$(command -v clang++-14 || command -v clang++)

sources=("$root"/platform/db/SqlTokenizer.cpp "$root"/platform/db/SqlWordTable.cpp
         "$root"/platform/db/SqlParams.cpp
         "$root"/platform/db/SqlHostCatalog.cpp "$root"/platform/db/SqlDialect.cpp
         "$root"/platform/db/SqlSemanticRules.cpp "$root"/platform/db/SqlExpressionRewriter.cpp
         "$root"/platform/db/SqlStatementTranslator.cpp "$root"/platform/db/SqlTranslator.cpp
         "$root"/fuzz/SqlFuzzTarget.cpp)
binary="$out/sql_fuzzer"
# Includes are written from the repository root; the target sees the SQL layer's folder only.
mkdir -p "$out/include/platform"
ln -sfn "$root/platform/db" "$out/include/platform/db"
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$root"/platform/db/*.h -newer "$binary")" ]; then
    echo "fuzz: building $binary" >&2
    "$cxx" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -DQT_NO_KEYWORDS -I"$out/include" \
        $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) -o "$binary"
fi

cd "$out"
# New inputs go to the working corpus; the seeds in the repository stay as they are.
"$binary" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    "$out/corpus" "$root/fuzz/corpus"
