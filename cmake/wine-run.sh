#!/usr/bin/env bash
# Runs one Windows program under Wine the way the tests need it: a prefix of
# its own, ANSI code page 936, a persistent wine server and a virtual X
# display. Server and display are started on first use and left running; stop
# them with `cmake/wine-run.sh --stop`; `--display` prints the display used.
set -euo pipefail

: "${ZT_WINEPREFIX:=${HOME:-/tmp}/.cache/z-tail-wine}"
# One display per prefix, so builds side by side never share windows.
: "${ZT_DISPLAY:=:$((100 + $(printf '%s' "$ZT_WINEPREFIX" | cksum | cut -d' ' -f1) % 400))}"
export WINEPREFIX="$ZT_WINEPREFIX" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}"
export LC_ALL=zh_CN.UTF-8 DISPLAY="$ZT_DISPLAY"
# No Gecko or Mono prompts: they would block wineboot on a fresh prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ "${1:-}" = "--display" ]; then
  echo "$DISPLAY"
  exit 0
fi

if [ "${1:-}" = "--stop" ]; then
  wineserver -k 2>/dev/null || true
  if [ -f "$WINEPREFIX/.keeper.pid" ]; then
    kill "$(cat "$WINEPREFIX/.keeper.pid")" 2>/dev/null || true
    rm -f "$WINEPREFIX/.keeper.pid"
  fi
  if [ -f "$WINEPREFIX/.xvfb.pid" ]; then
    kill "$(cat "$WINEPREFIX/.xvfb.pid")" 2>/dev/null || true
    rm -f "$WINEPREFIX/.xvfb.pid"
  fi
  exit 0
fi

mkdir -p "$WINEPREFIX"
(
  flock 9
  n="${DISPLAY#:}"
  if ! [ -e "/tmp/.X11-unix/X$n" ] || ! xdpyinfo >/dev/null 2>&1; then
    setsid Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$WINEPREFIX/.xvfb.pid"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  # Detached from our pipes: ctest would otherwise wait on the server.
  setsid wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
  if ! [ -f "$WINEPREFIX/.booted" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
    touch "$WINEPREFIX/.booted"
  fi
  # One Windows process that lives as long as the server: without it Wine
  # ends its desktop and services whenever the last program exits and starts
  # them again (about 20 s with a window) for the next one, attached to that
  # program's pipes.
  keeper="$WINEPREFIX/.keeper.pid"
  if [ -n "${ZT_WINE_KEEPER:-}" ] && [ -f "$ZT_WINE_KEEPER" ] &&
     ! { [ -f "$keeper" ] && kill -0 "$(cat "$keeper")" 2>/dev/null; }; then
    setsid wine "$ZT_WINE_KEEPER" </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$keeper"
    sleep 1
  fi
) 9>"$WINEPREFIX/.lock"

exec wine "$@"
