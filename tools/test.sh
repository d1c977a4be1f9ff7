#!/usr/bin/env bash
# Builds the plug-in and its tests for 32-bit Windows and runs them under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"

bash "$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build"

export ZT_WINEPREFIX="$build/wineprefix"
trap '"$root/cmake/wine-run.sh" --stop' EXIT
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure "$@"
