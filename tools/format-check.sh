#!/usr/bin/env bash
# Checks that the tree's own C++ is as .clang-format lays it out, with
# Debian 12's clang-format 14 (another version lays some lines out
# otherwise). Generated sources live in the build and are not checked; the
# templates the generator fills (*.h.in, *.in, *.inc) are no plain C++.
#   tools/format-check.sh          reports the lines that differ
#   tools/format-check.sh --fix    rewrites the files instead
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if [ "$#" -gt 1 ] || { [ "$#" -eq 1 ] && [ "$1" != "--fix" ]; }; then
  echo "format-check.sh: takes --fix or nothing, not \"$*\"" >&2
  exit 2
fi

bash tools/ensure-deps.sh --format
if ! command -v clang-format-14 >/dev/null; then
  echo "format-check.sh: clang-format-14 is not installed (and ZT_SKIP_DEPS=1 installs" \
    "nothing): install Debian 12's clang-format-14 (apt-get install clang-format-14), as" \
    "another version lays some lines out otherwise" >&2
  exit 1
fi
# Tracked files and new ones git does not ignore, as they are in the tree
# (a tracked file removed from it is gone, not misformatted).
files=()
while IFS= read -r -d '' file; do
  [ ! -f "$file" ] || files+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || exit 0
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
if ! clang-format-14 --dry-run -Werror "${files[@]}"; then
  echo "format-check.sh: the files above are not laid out as .clang-format says;" \
    "tools/format-check.sh --fix rewrites them" >&2
  exit 1
fi
