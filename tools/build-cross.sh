#!/usr/bin/env bash
# Builds the given targets (all by default) of a configured Windows build,
# saying so first when there is work to do: ninja's progress on a terminal,
# a log elsewhere, and the compiler's errors when it fails.
#   tools/build-cross.sh BUILD_DIR [TARGET]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
. "$root/tools/logged-step.sh"

targets=()
[ $# -eq 0 ] || targets=(--target "$@")
steps="$(cmake --build "$build" "${targets[@]}" -- -n | grep -c '^\[' || true)"
if [ "$steps" -gt 0 ]; then
  echo "building $build: $steps steps${targets[*]:+ for ${*}}" >&2
fi
live_step "$build/build.log" cmake --build "$build" "${targets[@]}"
