#!/usr/bin/env bash
# Developer entry point. On a fresh Debian machine it installs what is missing,
# then builds.
#   ./dev.sh test    build with AddressSanitizer and UndefinedBehaviorSanitizer,
#                    warnings as errors, and run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev
  libsimpleini-dev libicu-dev libcli11-dev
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

case "${1:-}" in
  test)
    install_missing
    run_tests
    ;;
  *)
    echo "usage: $0 test" >&2
    exit 2
    ;;
esac
