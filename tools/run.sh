#!/usr/bin/env bash
# The main job: builds everything and starts the workbench with the plug-in
# loaded. Type a message to see it come back with the tail, /settings to edit
# the tail in the plug-in's window, /help for the rest. Arguments go to the
# workbench (workbench --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"

"$root/tools/configure-cross.sh" "$build" --wine
"$root/tools/build-cross.sh" "$build"

# A Wine session of its own, apart from the tests' (build/wineprefix): a test
# run beside it neither sees its windows nor stops its server. It ends a few
# seconds after the workbench does (ZT_WINE_KEEP=1 keeps it for a faster
# next start).
export ZT_WINEPREFIX="$build/workbench-wineprefix" ZT_WINE_KEEPER="$build/bin/wine_keeper.exe"
# The settings window goes to your display; without one it opens on a
# virtual display that nobody sees.
if [ -n "${DISPLAY:-}" ]; then
  export ZT_DISPLAY="$DISPLAY"
else
  echo "run.sh: no X display (DISPLAY is unset): the settings window will not be visible," \
    "and /settings waits for it to be closed (Ctrl+C ends the workbench then)" >&2
fi
# Without a window manager (a bare Xvfb) the window opens in a Wine virtual
# desktop, which gives it a frame and a close button.
"$root/tools/workbench/desktop.sh"
exec "$root/tools/workbench/session.sh" "$root/cmake/wine-run.sh" "$build/bin/workbench.exe" \
  -- "$@"
