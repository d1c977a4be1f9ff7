#!/usr/bin/env bash
# Without a window manager nothing draws a window's frame, and the plug-in's
# settings window has no close button. On such a display the workbench's
# windows open in a Wine virtual desktop (one X window, inside which Wine
# draws the frames itself); with a window manager they open as any other
# window. Sets this up in the prefix of ZT_WINEPREFIX for the display of
# ZT_DISPLAY (none: the session's own Xvfb, which has no window manager).
#   desktop.sh [PROGRAM.exe]...   (default: workbench.exe)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/wine-desktop.sh"
desktop=ZtWorkbench
size=1024x768
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(workbench.exe)

# An EWMH window manager names its check window on the root window.
if [ -n "${ZT_DISPLAY:-}" ] &&
   xprop -display "$ZT_DISPLAY" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  script=""
  for program in "${programs[@]}"; do
    script+="reg delete $(wine_desktop_key "$program") /f >nul 2>nul & "
  done
  # A key already gone is what is wanted. The exit comes last: cmd ends at it.
  "$root/cmake/wine-run.sh" cmd /c "${script}exit 0"
  exit 0
fi
wine_desktop "$ZT_WINEPREFIX" "$desktop" "$size" "${programs[@]}"
