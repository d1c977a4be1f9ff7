#!/usr/bin/env bash
# Compiler launcher for clang builds: clang encodes literals only as UTF-8, so
# it compiles a copy of the source tree whose string literals spell their
# non-ASCII characters as GBK escapes (gbk_literals.py). The fuzzers then
# exercise exactly the bytes the DLL carries (permission names, JSON keys,
# "#引号").
#
#   clang-gbk-launcher.sh SOURCE_ROOT MIRROR COMPILER ARGS...
#
# Every file under SOURCE_ROOT (sources, headers, included tables) is copied
# to MIRROR when it is newer than its copy, and a copy whose original is gone
# is removed; -I SOURCE_ROOT and the source
# file are redirected to MIRROR, and the dependency file is written back in
# terms of SOURCE_ROOT so that editing an original still triggers the rebuild.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$1" mirror="$2"
shift 2

mkdir -p "$mirror"
(
  flock 9
  cd "$root"
  find . -type f -print0 |
    while IFS= read -r -d '' f; do
      copy="$mirror/${f#./}"
      if [ ! -e "$copy" ] || [ "$f" -nt "$copy" ]; then
        mkdir -p "$(dirname "$copy")"
        python3 "$here/gbk_literals.py" "$f" "$copy.tmp"
        mv "$copy.tmp" "$copy"
      fi
    done
  # A copy whose original is gone would still shadow the generated headers.
  (cd "$mirror" && find . -type f ! -name '*.tmp' -print0) |
    while IFS= read -r -d '' f; do
      [ -e "$root/${f#./}" ] || rm -f "$mirror/${f#./}"
    done
) 9>"$mirror.lock"

args=()
depfile=""
previous=""
for a in "$@"; do
  case "$a" in
    -I"$root") a="-I$mirror" ;;
    "$root"/*) a="$mirror/${a#"$root"/}" ;;
  esac
  [ "$previous" = "-MF" ] && depfile="$a"
  args+=("$a")
  previous="$a"
done

"${args[@]}"
if [ -n "$depfile" ] && [ -f "$depfile" ]; then
  sed -i "s#$mirror/#$root/#g" "$depfile"
fi
