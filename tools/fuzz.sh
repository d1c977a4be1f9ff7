#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default in fuzz-seconds.sh), all at
# once. Each run starts from the seeds in tests/fuzz/corpus and from what
# earlier runs in the same build found; crashing inputs are kept under
# <build>/tests/fuzz/artifacts.
#
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}-fuzz"
. "$root/tools/fuzz-seconds.sh"
seconds="${1:-$fuzz_default_seconds}"
fuzz_seconds fuzz.sh SECONDS "$seconds"

. "$root/tools/logged-step.sh"

bash "$root/tools/ensure-deps.sh" --fuzz
logged_step "$build/configure.log" \
  cmake -S "$root" --preset fuzz -B "$build" -DZT_FUZZ_SECONDS="$seconds"
build_step "$build" zt_fuzzers
ctest --test-dir "$build" -L fuzz -j"$(nproc)" --output-on-failure
