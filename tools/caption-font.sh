# Sourced by the scripts that show windows in a Wine virtual desktop.

# caption_font PREFIX: Wine draws the caption buttons (close, minimise) with
# its Marlett font, which a fresh prefix does not pick up from the fonts-wine
# package by itself; without it they show as the letters 0, 1 and r. The
# prefix must have been booted.
caption_font() {
  local fonts="$1/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] || cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
}
