#!/usr/bin/env bash
# Installs what the build needs (when missing), builds, then plays or tests.
#   ./setup.sh play [game options]   build and start the game
#   ./setup.sh test                  build and run every test, plain and under the sanitizers, then a short
#                                    run of each fuzz target (AMBRIX_FUZZ_SECONDS each, 20 by default)
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake pkg-config libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
          fonts-dejavu-core nlohmann-json3-dev googletest libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc)
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

mode="${1:-}"
shift || true
install_missing
case "$mode" in
  play)
    build release
    exec ./build/release/ambrix --data assets "$@"
    ;;
  test)
    build release
    ctest --preset release -j "$jobs"
    build sanitize
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs"
    build fuzz
    tests/fuzz/run.sh "${AMBRIX_FUZZ_SECONDS:-20}"
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
