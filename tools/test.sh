#!/usr/bin/env bash
# Builds the plug-in and its tests for 32-bit Windows and runs them under Wine,
# then checks the platform-free core natively: the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each
# fuzzer (ZT_FUZZ_SECONDS, default 15).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"

"$root/tools/configure-cross.sh" "$build"
cmake --build "$build"

export ZT_WINEPREFIX="$build/wineprefix" ZT_WINE_KEEPER="$build/bin/wine_keeper.exe"
trap '"$root/cmake/wine-run.sh" --stop' EXIT
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure "$@"

bash "$root/tools/sanitize.sh"
bash "$root/tools/fuzz.sh" "${ZT_FUZZ_SECONDS:-15}"
