#!/usr/bin/env bash
# Runs a workbench session the same way whether a person types at a terminal
# or a script is piped in. Typing goes through a line editor of our own
# (line_editor.py: cursor keys, history) and a pipe, and the output through a
# pipe too: Wine's console does not pass every terminal's typing on.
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
  exec python3 "$(dirname "$0")/line_editor.py" "${runner[@]}" --interactive "$@"
fi
exec "${runner[@]}" "$@"
