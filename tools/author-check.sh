#!/usr/bin/env bash
# The author's check: a plug-in author's steps with the SDK archive alone, on
# a machine without this tree and without Python (tools/fresh-check.sh runs
# it in its fresh root, with only what `tools/ensure-deps.sh --author`
# installs). It unpacks the archive, builds its template with GCC and with
# clang through the archive's example toolchains, registers each DLL with the
# archive's workbench.exe under plain wine, and runs the template's kit tests
# through ctest.
#   tools/author-check.sh ARCHIVE
set -euo pipefail
archive="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
started=$SECONDS
say() { echo "author-check.sh: $* ($((SECONDS - started)) s)" >&2; }
fail() { say "failed: $*"; exit 1; }

for python in python3 python; do
  if command -v "$python" >/dev/null; then
    fail "$python is installed ($(command -v "$python")); the author's check proves a machine" \
      "without Python: run it where none is installed, as tools/fresh-check.sh does"
  fi
done
# What an author's terminal has: Wine takes code page 936 from this locale.
export LC_ALL=zh_CN.UTF-8
locale -a | grep -qix 'zh_CN\.utf-\?8' || fail "the zh_CN.UTF-8 locale is not generated"

work="$(mktemp -d /tmp/author-check.XXXXXX)"
cd "$work"
say "unpacking $(basename "$archive") into $work"
cmake -E tar xf "$archive"
sdk="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'ZtPluginSdk-*')"
[ -f "$sdk/cmake/ZtPluginSdkConfig.cmake" ] || fail "the archive holds no ZtPluginSdk-*/cmake/ZtPluginSdkConfig.cmake"

for compiler in gcc clang; do
  project="$work/$compiler"
  cp -r "$sdk/template" "$project"
  say "configuring the template with $compiler"
  cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$sdk" \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchains/i686-w64-mingw32-$compiler.cmake" \
    -DZT_GTEST_SOURCE=/usr/src/googletest >"$project/configure.log" 2>&1 ||
    { cat "$project/configure.log" >&2; fail "configuring the template with $compiler"; }
  say "building the template with $compiler"
  cmake --build "$project/build" >"$project/build.log" 2>&1 ||
    { cat "$project/build.log" >&2; fail "building the template with $compiler"; }
  if grep -i 'warning' "$project/build.log" >&2; then
    fail "the $compiler build of the template warns"
  fi
  dll="$project/build/我的插件.dll"
  [ -f "$dll" ] || fail "the $compiler build made no $dll"

  say "registering the $compiler DLL with the archive's workbench.exe"
  registered="$(cd "$project/build" && wine "$sdk/bin/workbench.exe" --plugin 我的插件.dll register 2>&1)" ||
    { echo "$registered" >&2; fail "the workbench did not register the $compiler DLL"; }
  echo "$registered" >&2
  for expected in 'appname: "我的插件"' 'PmDealFunc: 0x[0-9A-F]* = _OnPluginMessage' \
                  'permissions: 1 requested'; do
    grep -q "$expected" <<<"$registered" || fail "the workbench did not show: $expected"
  done
  if grep -q 'error:' <<<"$registered"; then fail "the workbench found errors in the $compiler DLL"; fi

  say "running the template's kit tests built with $compiler"
  tests="$(ctest --test-dir "$project/build" --output-on-failure 2>&1)" ||
    { echo "$tests" >&2; fail "the kit tests of the $compiler build"; }
  echo "$tests" >&2
  grep -q '100% tests passed, 0 tests failed out of [1-9]' <<<"$tests" ||
    fail "ctest ran no tests of the $compiler build"
done
say "the template builds with GCC and clang from the archive alone, registers and passes its tests"
