#!/usr/bin/env bash
# Runs one Windows program under Wine the way the tests need it: a prefix of
# its own, ANSI code page 936, and a session of that prefix: a wine server
# and a virtual X display (an Xvfb started here, or ZT_DISPLAY when given).
# The first run starts the session; runs side by side share it; it ends
# ZT_WINE_LINGER seconds (default 10) after the last run of the prefix ends,
# so a test run does not boot Wine for every program. With ZT_WINE_KEEP=1 it
# stays up until `--stop`. The session's keeper (wine_keeper.exe) is
# ZT_WINE_KEEPER, else the one beside this script (an installed SDK), beside
# PROGRAM, or in bin/ of the build that holds the prefix (the toolchain's
# choice); without one no session starts.
#   cmake/wine-run.sh PROGRAM [ARG]...
#   cmake/wine-run.sh --display   starts the session and prints its display
#   cmake/wine-run.sh --stop      ends the prefix's session now
set -euo pipefail

: "${ZT_WINEPREFIX:=${HOME:-/tmp}/.cache/z-tail-wine}"
# Wine takes only an absolute prefix; a person may name it from here.
export WINEPREFIX="$(realpath -m "$ZT_WINEPREFIX")" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}"
export LC_ALL=zh_CN.UTF-8
# No Gecko or Mono prompts: they would block wineboot on a fresh prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
boot_tries=3

# Named before anything starts, so a missing tool is not told as a session
# that did not come up. tools/ensure-deps.sh --wine installs them in the tree;
# ZT_SKIP_DEPS=1 and an installed SDK leave that to the machine.
needed=(wine)
[ -n "${ZT_DISPLAY:-}" ] || needed+=(Xvfb)
for tool in "${needed[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "wine-run.sh: $tool is not installed; on Debian 12: dpkg --add-architecture i386," \
      "apt-get update, apt-get install wine wine32 xvfb fonts-wqy-microhei locales" >&2
    exit 127
  fi
done

mkdir -p "$WINEPREFIX"
xvfb_pid="$WINEPREFIX/.xvfb.pid"
display_file="$WINEPREFIX/.display"
keeper_pid="$WINEPREFIX/.keeper.pid"
keep_file="$WINEPREFIX/.keep"
# The display the running session's programs, desktop and clipboard are on.
session_display="$WINEPREFIX/.session-display"

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

# Whether the process the pid file names is the one this script started for
# this prefix with MARK in its environment: a pid file left by a session that
# died may name a process that has the pid since.
ours() {
  alive "$1" && tr '\0' '\n' 2>/dev/null <"/proc/$(cat "$1")/environ" | grep -qxF "$2=$WINEPREFIX"
}

# The prefix's wine server with ARG, detached from our pipes and locks: a
# server started attached would hold them (ctest waits on its pipes).
server() { setsid -w wineserver "$@" </dev/null >/dev/null 2>&1 8>&- 9>&- || true; }

# A program named by a path may have the keeper beside it; Wine finds a bare
# name (cmd) in its own directories, where no keeper is.
program_dir() { [[ "$1" == */* ]] && echo "$(dirname "$1")/wine_keeper.exe"; }

# Prints the keeper's path, found as the header says; fails when there is none.
find_keeper() {
  local program="${1:-}" candidate
  for candidate in "${ZT_WINE_KEEPER:-}" "$(dirname "$0")/wine_keeper.exe" \
      "$(program_dir "$program")" "$(dirname "$WINEPREFIX")/bin/wine_keeper.exe"; do
    if [ -n "$candidate" ] && [ -f "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# Only an Xvfb this script started for this prefix is reused or stopped, known
# by a mark in its environment: a server that merely answers on a number, or
# has the recorded pid, may be anybody's, with anybody's windows.
own_xvfb() {
  ours "$xvfb_pid" ZT_XVFB_OF && [ -f "$display_file" ] &&
    [ -e "/tmp/.X11-unix/X$(cat "$display_file")" ]
}

own_keeper() { ours "$keeper_pid" ZT_KEEPER_OF; }

# Xvfb picks a free display itself (-displayfd), so two sessions never race
# for one number.
start_xvfb() {
  local answer pid
  answer="$(mktemp "$WINEPREFIX/.displayfd.XXXXXX")"
  ZT_XVFB_OF="$WINEPREFIX" setsid Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp \
    7>"$answer" </dev/null >/dev/null 2>&1 8>&- 9>&- &
  pid=$!
  for _ in $(seq 200); do
    grep -qx '[0-9][0-9]*' "$answer" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if ! grep -qx '[0-9][0-9]*' "$answer"; then
    rm -f "$answer"
    kill "$pid" 2>/dev/null || true
    echo "wine-run.sh: Xvfb did not start" >&2
    return 1
  fi
  echo "$pid" >"$xvfb_pid"
  mv "$answer" "$display_file"
}

stop_session() {
  server -k
  if own_xvfb; then kill "$(cat "$xvfb_pid")" 2>/dev/null || true; fi
  rm -f "$xvfb_pid" "$display_file" "$keeper_pid" "$WINEPREFIX/.keeper.ready" "$keep_file" \
    "$session_display"
}

# A failed boot leaves no mark, so the next run boots again.
boot() {
  [ -f "$WINEPREFIX/.booted" ] && return 0
  for _ in $(seq "$boot_tries"); do
    if wineboot -i </dev/null >/dev/null 2>&1 8>&- 9>&-; then
      touch "$WINEPREFIX/.booted"
      return 0
    fi
    server -k
    server -p
  done
  echo "wine-run.sh: wineboot failed $boot_tries times for this prefix" >&2
  return 1
}

# A new session's display: ZT_DISPLAY, else the Xvfb of the prefix.
new_display() {
  if [ -n "${ZT_DISPLAY:-}" ]; then
    echo "$ZT_DISPLAY"
  else
    echo ":$(cat "$display_file")"
  fi
}

# A running session is shared, on its own display: a program on another one
# would break its windows and clipboard, and restarting the session would end
# its other programs (a workbench open in another terminal).
join_session() {
  own_keeper && [ -f "$session_display" ] || return 1
  local live
  live="$(cat "$session_display")"
  # On the prefix's Xvfb, which is gone: the session is of no use.
  if [ -f "$display_file" ] && [ "$live" = ":$(cat "$display_file")" ] && ! own_xvfb; then
    return 1
  fi
  if [ -n "${ZT_DISPLAY:-}" ] && [ "$ZT_DISPLAY" != "$live" ]; then
    echo "wine-run.sh: the Wine session of $WINEPREFIX runs on display $live, not" \
      "$ZT_DISPLAY (ZT_DISPLAY): another program of it is running, or it ends" \
      "${ZT_WINE_LINGER:-10} s after the last one did. Run on its display (ZT_DISPLAY=$live)," \
      "wait until it has ended, or end it and its programs: cmake/wine-run.sh --stop" \
      "with ZT_WINEPREFIX=$WINEPREFIX" >&2
    exit 1
  fi
}

start_session() {
  if join_session; then
    if [ "${ZT_WINE_KEEP:-0}" = 1 ]; then touch "$keep_file"; fi
    return 0
  fi
  if [ -z "${ZT_DISPLAY:-}" ] && ! own_xvfb; then
    # A server still attached to a display that is gone is of no use.
    server -k
    start_xvfb
  fi
  export DISPLAY
  DISPLAY="$(new_display)"
  server -p
  boot
  # One Windows process that lives as long as the server: without it Wine
  # ends its desktop and services whenever the last program exits and starts
  # them again (about 20 s with a window) for the next one, attached to that
  # program's pipes.
  # The program waits until they are up: one started before would start them
  # itself.
  # Without it the services hold the prefix's user lock and the first
  # program's pipes, so the session would never end.
  if ! own_keeper; then
    local ready="$WINEPREFIX/.keeper.ready"
    rm -f "$ready"
    ZT_KEEPER_OF="$WINEPREFIX" setsid wine "$keeper" "Z:${ready//\//\\}" \
      </dev/null >/dev/null 2>&1 8>&- 9>&- &
    echo $! >"$keeper_pid"
    for _ in $(seq 600); do
      [ -f "$ready" ] && break
      alive "$keeper_pid" || { echo "wine-run.sh: the Wine keeper ended at its start" >&2; return 1; }
      sleep 0.1
    done
  fi
  echo "$DISPLAY" >"$session_display"
  if [ "${ZT_WINE_KEEP:-0}" = 1 ]; then touch "$keep_file"; fi
}

# Takes the lock on FD as flock OPTION does, saying first what it waits for
# when another run holds it.
wait_for_lock() {
  local fd="$1" option="$2" what="$3"
  flock "$option" -n "$fd" && return 0
  echo "wine-run.sh: waiting for $what of $WINEPREFIX; to end that session and" \
    "its programs instead: cmake/wine-run.sh --stop with ZT_WINEPREFIX=$WINEPREFIX" >&2
  flock "$option" "$fd"
}

# One reaper per prefix waits for the last run to leave and ends the session
# once nobody came back in time.
reap() {
  exec 7>"$WINEPREFIX/.reaper"
  flock -xn 7 || return 0
  exec 8>"$WINEPREFIX/.users"
  while :; do
    flock -x 8
    flock -u 8
    sleep "${ZT_WINE_LINGER:-10}"
    if flock -xn 8; then
      [ -f "$keep_file" ] || stop_session
      flock -u 7
      return 0
    fi
  done
}

case "${1:-}" in
  --stop) stop_session; exit 0 ;;
  --reap) reap; exit 0 ;;
  "") echo "usage: wine-run.sh PROGRAM [ARG]... | --display | --stop" >&2; exit 2 ;;
esac

program=""
[ "$1" = "--display" ] || program="$1"
if ! keeper="$(find_keeper "$program")"; then
  echo "wine-run.sh: no wine_keeper.exe (ZT_WINE_KEEPER, or beside this script, the program" \
    "or in bin/ beside the prefix): without it Wine's services outlive the program and" \
    "hold its output open, so no session starts; build the target wine_keeper" >&2
  exit 1
fi

# Every run holds the prefix's user lock shared from its start to its end:
# the program inherits it, and so does what it starts.
exec 8>"$WINEPREFIX/.users"
wait_for_lock 8 -s "the Wine session that is ending"
(
  wait_for_lock 9 -x "another run that is starting the Wine session"
  start_session
) 9>"$WINEPREFIX/.lock"
export DISPLAY
DISPLAY="$(cat "$session_display")"
if ! [ -f "$keep_file" ]; then
  setsid bash "$0" --reap </dev/null >/dev/null 2>&1 8>&- &
fi

if [ "$1" = "--display" ]; then
  echo "$DISPLAY"
  exit 0
fi
exec wine "$@"
