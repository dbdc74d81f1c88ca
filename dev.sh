#!/usr/bin/env bash
# Developer entry point. On a fresh Debian machine it installs what is missing,
# then builds.
#   ./dev.sh run         build the programs (Release), install the program for this
#                        user when there is no settings file yet, and start zz-importer
#   ./dev.sh convert [ARGS]  build zz-convert and run it with ARGS; without ARGS, show
#                        its help and convert the example word list
#   ./dev.sh test        build with AddressSanitizer and UndefinedBehaviorSanitizer,
#                        warnings as errors, run every test, then run each fuzz
#                        target briefly (ZZ_FUZZ_SECONDS, default 10; 0 skips)
#   ./dev.sh screenshot  build the desktop program (Release) and draw its windows,
#                        off screen, into data/pictures (the manual's and README's pictures)
set -euo pipefail
caller_dir="$(pwd)"
cd "$(dirname "$0")"
root="$(pwd)"

PACKAGES=(
  cmake g++ make pkg-config
  libsimpleini-dev libicu-dev libcli11-dev libabsl-dev
  qt6-base-dev libqt6gui6
  fonts-liberation
)
# Only the tests need these: GoogleTest, and clang with libFuzzer for the fuzz targets.
TEST_PACKAGES=(libgtest-dev libgmock-dev clang libclang-rt-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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
  local seconds="${ZZ_FUZZ_SECONDS:-10}"
  if [ "$seconds" != 0 ]; then
    ZZ_FUZZ_PARALLEL=2 fuzz/run.sh "$seconds"
  fi
}

# The Release build of the programs, in build/release/bin.
build_release() {
  local build=build/release
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZZ_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@" >/dev/null
  bin="$root/$build/bin"
}

run_program() {
  build_release zz-convert zz-importer
  local settings="${XDG_CONFIG_HOME:-$HOME/.config}/zididi-zezuve/RARUDADE.INI"
  if [ ! -f "$settings" ]; then
    echo "No settings file yet: installing the program for this user."
    "$bin/zz-convert" install
  fi
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display to show the program on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    echo "Run it in a desktop session, or see ./dev.sh screenshot and ./dev.sh convert." >&2
    exit 1
  fi
  cd "$caller_dir"
  exec "$bin/zz-importer"
}

run_converter() {
  build_release zz-convert
  local tool="$bin/zz-convert"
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

take_screenshot() {
  build_release zz-screenshot
  QT_QPA_PLATFORM=offscreen "$bin/zz-screenshot" data/pictures
  echo "The windows: $root/data/pictures/*.png (rebuild to put them into the manual)"
}

case "${1:-}" in
  run)
    install_missing
    run_program
    ;;
  convert)
    shift
    install_missing
    run_converter "$@"
    ;;
  test)
    install_missing "${TEST_PACKAGES[@]}"
    run_tests
    ;;
  screenshot)
    install_missing
    take_screenshot
    ;;
  *)
    echo "usage: $0 run | $0 convert [ARGS] | $0 test | $0 screenshot" >&2
    exit 2
    ;;
esac
