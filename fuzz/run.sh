#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz) and runs each of them for the given
# number of seconds (default 60) on a seed corpus: glossaries made here, the
# tests' recorded glossaries, the example inputs and each target's own seeds
# in fuzz/seeds/<target>/.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     all targets when none is named
#   ZZ_FUZZ_PARALLEL=N fuzz/run.sh ...    run N targets at a time (default 1)
#
# New inputs collect in build/fuzz/corpus/<target>; an input that breaks a
# target (a crash, a sanitizer report, a broken check, a leak, an input that
# takes more than 30 s or 2 GB) is written to build/fuzz/findings/ and makes
# the run fail. At the end a table gives, per target, the seconds run, the
# executions, the corpus size and the findings of this run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
parallel="${ZZ_FUZZ_PARALLEL:-1}"
cxx="$(command -v clang++-14 || command -v clang++)"

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DZZ_BUILD_FUZZ=ON -DZZ_BUILD_TESTS=OFF -DZZ_SANITIZE=OFF -DZZ_WERROR=OFF >/dev/null
cmake --build build/fuzz --target fuzz_all -j"$(nproc)" >/dev/null

seeds=build/fuzz/seeds
results=build/fuzz/results
mkdir -p "$seeds" build/fuzz/findings "$results"
crlf() { printf '%s\r\n' "$@"; }
crlf '[Glossary fruit   5   6]' '' '' '[Words]' '' "$(printf '{     5} a\tapple')" \
  "$(printf '{    10} b\tbanana')" '' '[Phrases]' '' "$(printf '{   5    30} gm\tgood morning')" \
  '' "$(printf '{   5    15} ty\tthank you')" "$(printf '{   5    55} tyvm\tthank you very much')" \
  '' '' '[end]' '' '' >"$seeds/fruit-full.glo"
crlf '[Glossary fruit 9 3]' '[fullwords]' "$(printf 'a\t apple')" "$(printf '{7}apple pie')" \
  '[Note]' "$(printf '{5} \351t\t\351t\351')" '[tuples]' "$(printf 'gm\tgood morning')" \
  "$(printf '2go\tto go')" "$(printf '{5 12x} ty\tthank you')" '' '[end]' '' \
  '[include common]' '' >"$seeds/fruit-condensed.glo"
crlf '[Glossary x]' '[Words]' "$(printf '{     5} 1\tfirst')" >"$seeds/entry-last.glo"
printf '[Words]\n{12345678901} a apple\r[Phrases]\n{99999999999 7} ab\tcd\n\n' >"$seeds/numbers.glo"
printf '[end]' >"$seeds/end-only.glo"
{ printf '[Words]\r\na\t '; head -c 20000 /dev/zero | tr '\0' 'x'; printf '\r\n\r\n'; } \
  >"$seeds/long-line.glo"
# The recorded glossaries of the tests and the example inputs join them.
for f in tests/data/*.glo examples/*.txt; do
  if [ -f "$f" ]; then cp "$f" "$seeds/"; fi
done

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for binary in build/fuzz/bin/fuzz_*; do
    [ -x "$binary" ] && targets+=("$(basename "$binary")")
  done
fi

# Runs one target and leaves "target seconds executions corpus findings status"
# in build/fuzz/results/<target>.
run_target() {
  local target="$1"
  local binary="build/fuzz/bin/$target"
  local corpus="build/fuzz/corpus/$target"
  local log="build/fuzz/$target.log"
  local marker="build/fuzz/$target.start"
  if [ ! -x "$binary" ]; then
    echo "$target - - - - unknown-target" >"$results/$target"
    return
  fi
  mkdir -p "$corpus"
  touch "$marker"
  # A target's own seeds, if it has any, live in fuzz/seeds/<target>/.
  local own_seeds="fuzz/seeds/$target"
  [ -d "$own_seeds" ] || own_seeds="$seeds"
  local started status=ok
  started="$(date +%s)"
  "$binary" "$corpus" "$seeds" "$own_seeds" -max_total_time="$seconds" -max_len=40000 \
    -timeout=30 -rss_limit_mb=2048 -artifact_prefix="build/fuzz/findings/$target-" \
    -print_final_stats=1 >"$log" 2>&1 || status=FAILED
  local executions findings
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  findings="$(find build/fuzz/findings -name "$target-*" -newer "$marker" | wc -l)"
  echo "$target $(($(date +%s) - started)) ${executions:-?} $(find "$corpus" -type f | wc -l)" \
    "$findings $status" >"$results/$target"
  if [ "$status" != ok ]; then
    echo "== $target failed (log: $log):"
    tail -n 40 "$log"
  fi
}

echo "Fuzzing ${#targets[@]} target(s) for ${seconds}s each, $parallel at a time (logs in build/fuzz/)"
running=0
for target in "${targets[@]}"; do
  rm -f "$results/$target"
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

overall=0
printf '\n%-26s %8s %12s %8s %9s  %s\n' target seconds executions corpus findings status
for target in "${targets[@]}"; do
  read -r name secs execs corpus found status <"$results/$target"
  printf '%-26s %8s %12s %8s %9s  %s\n' "$name" "$secs" "$execs" "$corpus" "$found" "$status"
  [ "$status" = ok ] || overall=1
done
if [ "$overall" -ne 0 ]; then
  echo "Findings are in build/fuzz/findings/; rerun one with build/fuzz/bin/<target> <file>."
fi
exit "$overall"
