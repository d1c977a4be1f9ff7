#!/usr/bin/env bash
# Installs what is missing and configures the 32-bit Windows build in the
# given directory with the `cross` preset, the one place that holds its
# options; shared by the commands that build for Windows. Further arguments
# name extra uses for ensure-deps.sh.
#   tools/configure-cross.sh BUILD_DIR [--USE]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
. "$root/tools/logged-step.sh"

bash "$root/tools/ensure-deps.sh" --cross "$@"
[ -f "$build/CMakeCache.txt" ] || echo "configuring $build" >&2
logged_step "$build/configure.log" cmake -S "$root" --preset cross -B "$build"
