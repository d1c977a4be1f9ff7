#!/usr/bin/env bash
# Checks the C++ layout (tools/format-check.sh), builds the plug-in and its
# tests for 32-bit Windows and runs them under Wine, then checks the
# platform-free core natively: the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each
# fuzzer (ZT_FUZZ_SECONDS, default in fuzz-seconds.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"
. "$root/tools/fuzz-seconds.sh"
. "$root/tools/no-arguments.sh"
takes_no_arguments test.sh "$@"
# Checked now, not after the Wine tests: fuzz.sh would refuse it then.
seconds="${ZT_FUZZ_SECONDS:-$fuzz_default_seconds}"
fuzz_seconds test.sh ZT_FUZZ_SECONDS "$seconds"

bash "$root/tools/format-check.sh"
"$root/tools/configure-cross.sh" "$build" --test
"$root/tools/build-cross.sh" "$build"

# The voice test runs the real ffmpeg that ensure-deps.sh fetched, named the
# way the Windows program sees it (Wine's drive Z: is the root).
if [ -z "${ZT_WINDOWS_FFMPEG:-}" ]; then
  ffmpeg="$(bash "$root/tools/ensure-deps.sh" --ffmpeg-path)"
  export ZT_WINDOWS_FFMPEG="Z:${ffmpeg//\//\\}"
fi
# The tests' Wine session (build/wineprefix, see the toolchain file) ends by
# itself after the last test, and never touches the workbench's.
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure

bash "$root/tools/sanitize.sh"
bash "$root/tools/fuzz.sh" "$seconds"
