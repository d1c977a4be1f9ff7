#!/usr/bin/env bash
# Installs on Debian what the named uses need, only when something is
# missing, so a second run costs a few checks. The table below is the one
# place that says which packages a use takes.
#   --cross        the 32-bit Windows cross compiler
#   --wine         Wine with its 32-bit part, Xvfb, Chinese fonts and locale,
#                  Wine's own fonts (caption buttons), xprop (is a window
#                  manager running?)
#   --test         --wine, the native compiler of the SDK's native checks, the
#                  Windows build of ffmpeg for the voice test, the archive
#                  listers and xdotool (the release and window tests)
#   --screenshot   --wine, X tools, ImageMagick
#   --native       the native compiler (sanitizer build, tools/sanitize.sh)
#   --fuzz         clang and the libFuzzer runtime of that clang (tools/fuzz.sh)
#   --format       clang-format 14 (tools/format-check.sh)
#   --fresh-check  debootstrap (tools/fresh-check.sh)
#   --author       what a plug-in author's check needs, and no Python: CMake,
#                  Ninja, MinGW-w64's GCC, clang and lld, Wine with its
#                  32-bit part and the zh_CN.UTF-8 locale, GoogleTest's
#                  sources (tools/author-check.sh)
#   --ffmpeg-path  prints where --test keeps ffmpeg.exe, and nothing else
# ZT_SKIP_DEPS=1 checks and installs nothing.
# Another apt or dpkg holding the package lock is waited for, at most
# ZT_APT_LOCK_WAIT seconds (default 600).
set -euo pipefail

# The packages of each use. `build` goes with every use that builds: CMake,
# Ninja, GoogleTest's sources, Python (the tests are configured with the
# tree) and the workbench's header-only JSON library. `wine` goes with every
# use that runs Windows programs.
declare -A use_packages=(
  [build]="cmake ninja-build googletest python3 nlohmann-json3-dev"
  [cross]="g++-mingw-w64-i686-posix mingw-w64-i686-dev"
  [wine]="wine wine32 xvfb fonts-wqy-microhei fonts-wine locales x11-utils"
  [test]="g++ 7zip unzip xdotool"
  [screenshot]="x11-utils imagemagick"
  [native]="g++"
  [fuzz]="clang"
  [format]="clang-format-14"
  [fresh-check]="debootstrap"
  [author]="cmake ninja-build g++-mingw-w64-i686-posix mingw-w64-i686-dev clang lld wine wine32 locales googletest"
)
# The uses a use brings with it.
declare -A use_includes=(
  [cross]="build" [wine]="build" [test]="build wine" [screenshot]="build wine"
  [native]="build" [fuzz]="build"
)

ffmpeg_package="@ffmpeg-installer/win32-ia32@4.1.0"
# Outside the tree: fetched once per machine, kept across clean builds.
ffmpeg_dir="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/z-tail/ffmpeg-win32-ia32-4.1.0"
ffmpeg_exe="$ffmpeg_dir/ffmpeg.exe"
lock_wait="${ZT_APT_LOCK_WAIT:-600}"

declare -A uses=()
for option in "$@"; do
  use="${option#--}"
  case "$option" in
    --ffmpeg-path) echo "$ffmpeg_exe"; exit 0 ;;
    --?*) [ -n "${use_packages[$use]+set}" ] ||
      { echo "ensure-deps.sh: unknown option $option" >&2; exit 2; } ;;
    *) echo "ensure-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
  uses[$use]=1
  for included in ${use_includes[$use]:-}; do uses[$included]=1; done
done
# For machines whose tools are installed some other way.
if [ "${ZT_SKIP_DEPS:-0}" = 1 ]; then exit 0; fi

packages=()
for use in "${!uses[@]}"; do
  # shellcheck disable=SC2206 # the table's words are package names
  packages+=(${use_packages[$use]})
done
# Any npm will do: a Node.js from elsewhere brings its own.
if [ -n "${uses[test]:-}" ] && ! command -v npm >/dev/null; then packages+=(npm); fi

# Root's commands run through sudo for anybody else; a Debian installed with
# a root password has no sudo, and says only "command not found" then.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "ensure-deps.sh: installing packages takes root, and sudo is not installed:" \
      "run this command as root, or install sudo (as root: apt-get install sudo," \
      "then adduser $(id -un) sudo and log in again)" >&2
    return 1
  fi
}

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Runs an apt or dpkg command again while another package manager holds the
# lock, within the bounded wait; any other failure shows the command's output.
# Its progress (APT::Status-Fd=3) goes to `progress`.
locked() {
  local deadline=$((SECONDS + lock_wait)) log said=0
  log="$(mktemp)"
  # sudo passes on only the standard streams: the command's output goes to
  # the log through its standard error, its status lines through a pipe.
  until as_root bash -c 'exec "$@" 3>&1 1>&2' locked "$@" 2>"$log" | progress; do
    if grep -qE 'Could not get lock|Unable to (lock|acquire)|lock (was|is) locked' "$log" &&
       [ "$SECONDS" -lt "$deadline" ]; then
      [ "$said" = 1 ] || echo "ensure-deps.sh: waiting for another package manager to finish" >&2
      said=1
      sleep 3
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    echo "ensure-deps.sh: failed: $*" >&2
    return 1
  done
  rm -f "$log"
}

# apt's status lines (dlstatus:N:PERCENT:TEXT, pmstatus:PACKAGE:PERCENT:TEXT)
# as a line at every tenth of the download and of the installation.
progress() {
  awk -F: '
    $1 == "dlstatus" || $1 == "pmstatus" {
      stage = $1 == "dlstatus" ? "downloading" : "installing"
      tenth = int($3 / 10)
      if (stage != shown || tenth > last) {
        printf "ensure-deps.sh: %s %d%% (%s)\n", stage, tenth * 10, $4 > "/dev/stderr"
        shown = stage; last = tenth
      }
    }'
}

# An interrupted dpkg run leaves packages half-configured, and apt refuses to
# install anything until they are configured.
repair() {
  if [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] || [ -n "$(dpkg --audit 2>/dev/null)" ]; then
    echo "ensure-deps.sh: configuring packages an earlier run left unfinished" >&2
    locked env DEBIAN_FRONTEND=noninteractive dpkg --configure -a
  fi
}

updated=0
install() {
  local need=() p
  for p in "$@"; do have_pkg "$p" || need+=("$p"); done
  [ ${#need[@]} -gt 0 ] || return 0
  echo "ensure-deps.sh: installing ${need[*]}" >&2
  repair
  if [ "$updated" = 0 ]; then
    locked apt-get update -qq
    updated=1
  fi
  locked env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o APT::Status-Fd=3 -o DPkg::Lock::Timeout="$lock_wait" "${need[@]}"
}

# The uses that run Windows programs under Wine.
runs_wine=""
if [ -n "${uses[wine]:-}${uses[author]:-}" ]; then runs_wine=1; fi

if [ -n "$runs_wine" ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  locked dpkg --add-architecture i386
fi
[ ${#packages[@]} -eq 0 ] || install "${packages[@]}"

# The runtime must be the one of the clang that compiles the fuzzers.
if [ -n "${uses[fuzz]:-}" ]; then
  install "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
fi

# Wine opens files with Chinese names only when the locale really exists.
if [ -n "$runs_wine" ] && ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'zh_CN.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null
fi

# A 32-bit Windows ffmpeg with the AMR and MP3 codecs, from the npm registry:
# unpacked beside the cache and moved in whole, so a broken fetch leaves
# nothing that looks complete. npm keeps its reason in a log of its own, so a
# failed fetch shows npm's output, which names that log.
if [ -n "${uses[test]:-}" ] && ! [ -f "$ffmpeg_exe" ]; then
  echo "ensure-deps.sh: fetching $ffmpeg_package" >&2
  mkdir -p "$(dirname "$ffmpeg_dir")"
  fetch="$(mktemp -d "$ffmpeg_dir.XXXXXX")"
  trap 'rm -rf "$fetch"' EXIT
  if ! (cd "$fetch" && npm pack --loglevel=error "$ffmpeg_package" >npm.log 2>&1); then
    cat "$fetch/npm.log" >&2
    echo "ensure-deps.sh: npm could not fetch $ffmpeg_package (its output above)" >&2
    exit 1
  fi
  tar -xzf "$fetch"/*.tgz -C "$fetch"
  # A run beside this one may have moved its copy in first.
  mv -T "$fetch/package" "$ffmpeg_dir" 2>/dev/null || [ -f "$ffmpeg_exe" ]
fi
