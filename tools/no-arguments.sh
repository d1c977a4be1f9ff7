# Sourced by the commands that take no arguments: one given anyway (a
# misspelt option, say) is refused with exit code 2 before anything is
# installed or built, rather than passed over.
takes_no_arguments() {
  local name="$1"
  shift
  if [ "$#" -gt 0 ]; then
    echo "$name: takes no arguments, not \"$1\"" >&2
    exit 2
  fi
}
