#!/usr/bin/env bash
# Builds the plug-in and makes the release archive: the DLL, its version and
# the user guide, in build/packages/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"

bash "$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target zt_plugin zt_release_guides >/dev/null
cpack --config "$build/CPackConfig.cmake" -B "$build/packages" | grep -o '/.*\.zip'
