# Sourced by the scripts that show windows in a Wine virtual desktop: one X
# window in which Wine draws the windows' frames itself, so they have a frame
# and a close button on a display without a window manager.

wine_desktop_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# wine_desktop_key PROGRAM: the key whose Desktop value names the virtual
# desktop PROGRAM (a file name, as workbench.exe) opens in.
wine_desktop_key() { printf '%s\n' "HKCU\\Software\\Wine\\AppDefaults\\$1\\Explorer"; }

# wine_desktop PREFIX NAME SIZE PROGRAM...: the programs open in the virtual
# desktop NAME of SIZE (as 800x400) in the prefix PREFIX, however they are
# started, and the desktop's X window is titled "NAME - Wine desktop".
wine_desktop() {
  local prefix="$1" name="$2" size="$3" program fonts
  shift 3
  local script="reg add HKCU\\Software\\Wine\\Explorer\\Desktops /v $name /d $size /f >nul"
  for program in "$@"; do
    script+=" && reg add $(wine_desktop_key "$program") /v Desktop /d $name /f >nul"
  done
  # Also boots a fresh prefix, which the fonts' folder below needs.
  ZT_WINEPREFIX="$prefix" "$wine_desktop_tools/../cmake/wine-run.sh" cmd /c "$script"
  # Wine draws the caption buttons (close, minimise) with its Marlett font,
  # which a fresh prefix does not pick up from the fonts-wine package by
  # itself; without it they show as the letters 0, 1 and r.
  fonts="$(realpath -m "$prefix")/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] || cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
}
