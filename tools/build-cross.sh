#!/usr/bin/env bash
# Builds the given targets (all by default) of a configured Windows build
# (build_step of logged-step.sh).
#   tools/build-cross.sh BUILD_DIR [TARGET]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
. "$root/tools/logged-step.sh"

build_step "$build" "$@"
