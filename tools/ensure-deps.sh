#!/usr/bin/env bash
# Installs on Debian what the named uses need, only when something is
# missing, so a second run costs a few checks. Every use takes CMake, Ninja,
# GoogleTest's sources, Python (the tests are configured with the tree) and the
# header-only JSON library of the workbench.
#   --cross       the 32-bit Windows cross compiler
#   --wine        Wine with its 32-bit part, Xvfb, Chinese fonts and locale, xprop
#   --test        --wine, the Windows build of ffmpeg for the voice test, the
#                 archive listers and xdotool (the release and window tests)
#   --screenshot  --wine, Wine's own fonts (caption buttons), X tools, ImageMagick
#   --native      the native compiler (sanitizer build, tools/sanitize.sh)
#   --fuzz        clang and the libFuzzer runtime of that clang (tools/fuzz.sh)
#   --ffmpeg-path prints where --test keeps ffmpeg.exe, and nothing else
# ZT_SKIP_DEPS=1 checks and installs nothing.
# Another apt or dpkg holding the package lock is waited for, at most
# ZT_APT_LOCK_WAIT seconds (default 600).
set -euo pipefail

ffmpeg_package="@ffmpeg-installer/win32-ia32@4.1.0"
# Outside the tree: fetched once per machine, kept across clean builds.
ffmpeg_dir="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/z-tail/ffmpeg-win32-ia32-4.1.0"
ffmpeg_exe="$ffmpeg_dir/ffmpeg.exe"
lock_wait="${ZT_APT_LOCK_WAIT:-600}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# nlohmann-json3-dev: the workbench's JSON reader, header-only.
packages=(cmake ninja-build googletest python3 nlohmann-json3-dev)
wine=0 fuzz=0 ffmpeg=0
for use in "$@"; do
  case "$use" in
    --cross) packages+=(g++-mingw-w64-i686-posix mingw-w64-i686-dev) ;;
    --wine) wine=1 ;;
    # Any npm will do: a Node.js from elsewhere brings its own.
    --test) wine=1 ffmpeg=1; packages+=(7zip unzip xdotool); command -v npm >/dev/null || packages+=(npm) ;;
    --screenshot) wine=1; packages+=(fonts-wine x11-utils imagemagick) ;;
    --native) packages+=(g++) ;;
    --fuzz) fuzz=1; packages+=(clang) ;;
    --ffmpeg-path) echo "$ffmpeg_exe"; exit 0 ;;
    *) echo "ensure-deps.sh: unknown option $use" >&2; exit 2 ;;
  esac
done
if [ "$wine" = 1 ]; then
  packages+=(wine wine32 xvfb fonts-wqy-microhei locales x11-utils)
fi
# For machines whose tools are installed some other way.
if [ "${ZT_SKIP_DEPS:-0}" = 1 ]; then exit 0; fi

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# Runs an apt or dpkg command again while another package manager holds the
# lock, within the bounded wait; any other failure shows the command's output.
locked() {
  local deadline=$((SECONDS + lock_wait)) log said=0
  log="$(mktemp)"
  until $SUDO "$@" >"$log" 2>&1; do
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
  locked env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout="$lock_wait" "${need[@]}"
}

if [ "$wine" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  locked dpkg --add-architecture i386
fi
install "${packages[@]}"

# The runtime must be the one of the clang that compiles the fuzzers.
if [ "$fuzz" = 1 ]; then
  install "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
fi

# Wine opens files with Chinese names only when the locale really exists.
if [ "$wine" = 1 ] && ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi

# A 32-bit Windows ffmpeg with the AMR and MP3 codecs, from the npm registry:
# unpacked beside the cache and moved in whole, so a broken fetch leaves
# nothing that looks complete.
if [ "$ffmpeg" = 1 ] && ! [ -f "$ffmpeg_exe" ]; then
  echo "ensure-deps.sh: fetching $ffmpeg_package" >&2
  mkdir -p "$(dirname "$ffmpeg_dir")"
  fetch="$(mktemp -d "$ffmpeg_dir.XXXXXX")"
  trap 'rm -rf "$fetch"' EXIT
  (cd "$fetch" && npm pack --silent "$ffmpeg_package" >/dev/null && tar -xzf ./*.tgz)
  # A run beside this one may have moved its copy in first.
  mv -T "$fetch/package" "$ffmpeg_dir" 2>/dev/null || [ -f "$ffmpeg_exe" ]
fi
