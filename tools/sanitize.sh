#!/usr/bin/env bash
# Builds the platform-free core natively with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the same unit tests that run under Wine.
# Any finding aborts the test that made it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}-sanitize"

. "$root/tools/logged-step.sh"
. "$root/tools/no-arguments.sh"
takes_no_arguments sanitize.sh "$@"

bash "$root/tools/ensure-deps.sh" --native
logged_step "$build/configure.log" cmake -S "$root" --preset sanitize -B "$build"
build_step "$build"
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure
