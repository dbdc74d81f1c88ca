#!/usr/bin/env bash
# Developer entry point. On a fresh Debian machine it installs what is missing,
# then builds.
#   ./dev.sh run [ARGS]  build the program (Release) and run zz-convert with ARGS;
#                        without ARGS, show its help and convert the example word list
#   ./dev.sh test        build with AddressSanitizer and UndefinedBehaviorSanitizer,
#                        warnings as errors, and run every test
set -euo pipefail
caller_dir="$(pwd)"
cd "$(dirname "$0")"
root="$(pwd)"

PACKAGES=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev
  libsimpleini-dev libicu-dev libcli11-dev libabsl-dev
  qt6-base-dev libqt6gui6
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

run_tests() {
  local build=build/ci
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZZ_SANITIZE=ON -DZZ_WERROR=ON >/dev/null
  cmake --build "$build" -j2
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "$build" --output-on-failure -j2
}

run_program() {
  local build=build/release
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZZ_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target zz-convert >/dev/null
  local tool="$root/$build/src/cli/zz-convert"
  if [ $# -gt 0 ]; then
    cd "$caller_dir"
    exec "$tool" "$@"
  fi
  "$tool" --help
  local out
  out="$(mktemp -d)/words.glo"
  echo
  echo "\$ zz-convert text examples/words.txt $out"
  "$tool" text examples/words.txt "$out"
  echo
  echo "The glossary (Windows-1252 text, shown as UTF-8):"
  iconv -f WINDOWS-1252 -t UTF-8 "$out" | tr -d '\r'
  echo "The tool itself: $tool"
}

case "${1:-}" in
  run)
    shift
    install_missing
    run_program "$@"
    ;;
  test)
    install_missing
    run_tests
    ;;
  *)
    echo "usage: $0 run [ARGS] | $0 test" >&2
    exit 2
    ;;
esac
