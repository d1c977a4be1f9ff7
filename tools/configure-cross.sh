#!/usr/bin/env bash
# Installs what is missing and configures the 32-bit Windows build in the
# given directory; shared by the commands that build for Windows. Further
# arguments name extra package groups of ensure-deps.sh.
#   tools/configure-cross.sh BUILD_DIR [--GROUP]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift

bash "$root/tools/ensure-deps.sh" "$@"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
