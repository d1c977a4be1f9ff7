#!/usr/bin/env bash
# The main job: builds the plug-in and starts the workbench with it loaded.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"

bash "$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" --target workbench >/dev/null

export ZT_WINEPREFIX="$build/wineprefix"
exec "$root/cmake/wine-run.sh" "$build/bin/workbench.exe" "$@"
