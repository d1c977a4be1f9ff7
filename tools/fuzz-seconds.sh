# Sourced by the scripts that take a fuzzing time.

# How long each fuzzer runs when no time is given.
fuzz_default_seconds=15

# fuzz_seconds WHO NAME VALUE: exits with 2, saying so, unless VALUE is a
# whole number from 1 on: libFuzzer reads 0, and a word, as no limit at all.
fuzz_seconds() {
  [[ "$3" =~ ^[1-9][0-9]*$ ]] && return 0
  echo "$1: $2 is a whole number from 1 on, not \"$3\"" >&2
  exit 2
}
