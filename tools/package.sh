#!/usr/bin/env bash
# Builds the plug-in and makes, in build/packages/, the release archive (the
# DLL, its version and the user guide) and the SDK archive for plug-in
# authors. Prints the archives' paths.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"
. "$root/tools/logged-step.sh"
. "$root/tools/no-arguments.sh"
takes_no_arguments package.sh "$@"

"$root/tools/configure-cross.sh" "$build"
"$root/tools/build-cross.sh" "$build" zt_plugin zt_release_guides zt_sdk_archive
logged_step "$build/package.log" cpack --config "$build/CPackConfig.cmake" -B "$build/packages"
grep -o '/.*\.zip' "$build/package.log"
