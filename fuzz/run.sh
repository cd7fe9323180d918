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

sources=("$root"/platform/sql/SqlTokenizer.cpp "$root"/platform/sql/SqlWordTable.cpp
         "$root"/platform/sql/SqlParams.cpp
         "$root"/platform/sql/SqlHostCatalog.cpp "$root"/platform/sql/SqlExpressionRewriter.cpp
         "$root"/platform/sql/SqlStatementTranslator.cpp "$root"/platform/sql/SqlTranslator.cpp
         "$root"/platform/engines/oracle/OracleDialect.cpp
         "$root"/platform/engines/sqlite/SqliteDialect.cpp
         "$root"/platform/engines/postgres/PostgresDialect.cpp
         "$root"/fuzz/SqlFuzzTarget.cpp)
binary="$out/sql_fuzzer"
# Includes are written from the repository root; the target sees the SQL layer and the engines'
# dialects only.
mkdir -p "$out/include/platform/engines"
ln -sfn "$root/platform/sql" "$out/include/platform/sql"
for e in oracle sqlite postgres; do
    mkdir -p "$out/include/platform/engines/$e"
    ln -sfn "$root/platform/engines/$e/"*Dialect.h "$out/include/platform/engines/$e/"
done
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "$root"/platform/sql/*.h "$root"/platform/engines/*/*Dialect.h -newer "$binary")" ]; then
    echo "fuzz: building $binary" >&2
    "$cxx" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -DQT_NO_KEYWORDS -I"$out/include" \
        $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) -o "$binary"
fi

cd "$out"
# New inputs go to the working corpus; the seeds in the repository stay as they are.
"$binary" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    "$out/corpus" "$root/fuzz/corpus"
