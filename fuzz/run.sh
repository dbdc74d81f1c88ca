#!/bin/sh
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz) and runs each of them for the given
# number of seconds (default 60) on a seed corpus of glossaries. New inputs
# collect in build/fuzz/corpus/<target>; an input that breaks a target is
# written to build/fuzz/findings/ and ends the run with a failure.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cxx="$(command -v clang++-14 || command -v clang++)"

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DZZ_BUILD_FUZZ=ON -DZZ_BUILD_TESTS=OFF -DZZ_SANITIZE=OFF -DZZ_WERROR=OFF >/dev/null
cmake --build build/fuzz --target fuzz_all -j"$(nproc)" >/dev/null

seeds=build/fuzz/seeds
mkdir -p "$seeds" build/fuzz/findings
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
for f in tests/data/*.glo; do
  if [ -f "$f" ]; then cp "$f" "$seeds/"; fi
done

status=0
for binary in build/fuzz/bin/fuzz_*; do
  [ -x "$binary" ] || continue
  target="$(basename "$binary")"
  corpus="build/fuzz/corpus/$target"
  log="build/fuzz/$target.log"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s (log: $log)"
  # A target's own seeds, if it has any, live in fuzz/seeds/<target>/.
  own_seeds="fuzz/seeds/$target"
  [ -d "$own_seeds" ] || own_seeds="$seeds"
  if "./build/fuzz/bin/$target" "$corpus" "$seeds" "$own_seeds" -max_total_time="$seconds" -max_len=40000 \
    -artifact_prefix="build/fuzz/findings/$target-" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 3 "$log"
  else
    tail -n 40 "$log"
    status=1
  fi
done
exit "$status"
