#!/usr/bin/env bash
# Takes a fresh screenshot of the settings window: the real DLL opened by a
# small host under Wine, inside a Wine virtual desktop (so the window gets its
# frame) on a virtual display. Writes docs/settings-window.png, or the path
# given as the first argument; a file that shows the same pixels already is
# left as it is (a fresh PNG differs in its date chunks alone).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT_BUILD_DIR:-$root/build}"
out="$(realpath -m "${1:-$root/docs/settings-window.png}")"

"$root/tools/configure-cross.sh" "$build" --screenshot
"$root/tools/build-cross.sh" "$build" settings_screenshot wine_keeper

# A prefix of its own, away from the tests' windows; wine-run.sh starts its
# display and server, kept until this script stops them.
export ZT_WINEPREFIX="$build/screenshot-wineprefix" ZT_WINE_KEEP=1
work="$(mktemp -d)"
trap '"$root/cmake/wine-run.sh" --stop; rm -rf "$work"' EXIT
DISPLAY="$("$root/cmake/wine-run.sh" --display)"
export DISPLAY

. "$root/tools/wine-desktop.sh"
desktop=ZtSettingsShot
wine_desktop "$ZT_WINEPREFIX" "$desktop" 800x400 settings_screenshot.exe
"$root/cmake/wine-run.sh" "$build/bin/settings_screenshot.exe" "Z:${work//\//\\}" &
host=$!

for _ in $(seq 600); do
  [ -f "$work/ready" ] && break
  kill -0 "$host" 2>/dev/null || { echo "the window did not open" >&2; exit 1; }
  sleep 0.1
done
[ -f "$work/ready" ] || { echo "the window did not open in time" >&2; exit 1; }
read -r left top width height <"$work/ready"

# The virtual desktop is one X window; the settings window sits inside it.
desktop_id="$(xwininfo -root -tree | grep -F "\"$desktop" | head -n1 | awk '{print $1}')"
origin_x="$(xwininfo -id "$desktop_id" | awk '/Absolute upper-left X/ {print $4}')"
origin_y="$(xwininfo -id "$desktop_id" | awk '/Absolute upper-left Y/ {print $4}')"

mkdir -p "$(dirname "$out")"
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${width}x${height}+$((origin_x + left))+$((origin_y + top))" \
  +repage "$work/window.png"
touch "$work/done"
wait "$host" || { echo "the window's host failed when it closed the window" >&2; exit 1; }
# compare fails for images that differ, also in size.
if [ -f "$out" ] && compare -metric AE "$out" "$work/window.png" null: 2>/dev/null; then
  echo "$out (unchanged)"
else
  cp "$work/window.png" "$out"
  echo "$out"
fi
