#!/bin/sh
# Builds the benchmarks in a Release build without sanitizers (build/bench)
# and runs them. Arguments go to the glossary benchmark (zz_bench_glossary
# [entries]); the text-import benchmark runs on its 1,000,000 lines, the
# viewer benchmark on its 1,000,000-entry glossary, the merge benchmark on ten
# glossaries of 100,000 entries, and the command benchmark runs zz-convert on
# the largest inputs beside sort -u and cat (its data in build/bench/commands).
set -eu
cd "$(dirname "$0")/.."
mkdir -p build/bench
log=build/bench/build.log
if ! { cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZZ_BUILD_BENCH=ON \
         -DZZ_BUILD_TESTS=OFF -DZZ_SANITIZE=OFF -DZZ_WERROR=OFF &&
       cmake --build build/bench --target zz_bench_commands zz_bench_glossary zz_bench_merge \
         zz_bench_text_import zz_bench_viewer \
         -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
./build/bench/bin/zz_bench_glossary "$@"
./build/bench/bin/zz_bench_text_import
./build/bench/bin/zz_bench_merge
./build/bench/bin/zz_bench_viewer
exec ./build/bench/bin/zz_bench_commands
