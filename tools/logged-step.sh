# Sourced by the scripts that build: runs one step (configure, build) with its
# output in a log, and shows what went wrong when it fails. All on stderr, so
# a script's own output stays its own.

# logged_step LOG COMMAND [ARG]...: on failure, the part of LOG that tells
# why (from ninja's first failed command on, else the end) and LOG's path.
logged_step() {
  local log="$1"
  shift
  mkdir -p "$(dirname "$log")"
  if "$@" >"$log" 2>&1; then return 0; fi
  if grep -q '^FAILED: ' "$log"; then
    sed -n '/^FAILED: /,$p' "$log" | grep -v '^\[[0-9]*/[0-9]*\] ' | head -n 200 >&2
  else
    tail -n 100 "$log" >&2
  fi
  echo "failed: $* (the whole output: $log)" >&2
  return 1
}

# live_step LOG COMMAND [ARG]...: on a terminal the tool's own progress and
# errors as they come; elsewhere as logged_step.
live_step() {
  local log="$1"
  shift
  if [ -t 2 ]; then
    "$@" >&2
  else
    logged_step "$log" "$@"
  fi
}

# build_step BUILD_DIR [TARGET]...: builds the targets (all by default) of a
# configured build, saying so first when there is work to do: ninja's
# progress on a terminal, BUILD_DIR/build.log elsewhere, and the compiler's
# errors when it fails.
build_step() {
  local build="$1" steps targets=()
  shift
  [ $# -eq 0 ] || targets=(--target "$@")
  steps="$(cmake --build "$build" "${targets[@]}" -- -n | grep -c '^\[' || true)"
  if [ "$steps" -gt 0 ]; then
    echo "building $build: $steps steps${targets[*]:+ for ${*}}" >&2
  fi
  live_step "$build/build.log" cmake --build "$build" "${targets[@]}"
}
