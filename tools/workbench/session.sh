#!/usr/bin/env bash
# Runs a workbench session the same way whether a person types at a terminal
# or a script is piped in. Typing goes through the terminal's own line editing
# and a pipe, and the output through a pipe too: Wine's console does not pass
# every terminal's typing on. The reader is ended when the workbench is.
#   session.sh RUNNER... -- [WORKBENCH ARGUMENTS]
# RUNNER is the command that starts workbench.exe, without its arguments.
set -euo pipefail
runner=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  runner+=("$1")
  shift
done
[ $# -gt 0 ] && shift
if [ -t 0 ]; then
  # Backspace takes back a whole UTF-8 character, not its last byte; the
  # terminal gets its own settings back at the end.
  terminal="$(stty -g)"
  stty iutf8
  exec 3< <(cat)
  reader=$!
  trap 'kill "$reader" 2>/dev/null || true; stty "$terminal" 2>/dev/null || true' EXIT
  "${runner[@]}" --interactive "$@" <&3 2>&1 | cat
  exit "${PIPESTATUS[0]}"
fi
exec "${runner[@]}" "$@"
