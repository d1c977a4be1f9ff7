#!/usr/bin/env bash
# Installs what the cross build and the Wine test bench need on Debian, only
# when something is missing, so a second run costs a few checks.
#   --native  also the native compiler (sanitizer build, tools/sanitize.sh)
#   --fuzz    also clang and its libFuzzer runtime (tools/fuzz.sh)
#   --screenshot  also Wine's own fonts, for the caption buttons (tools/screenshot.sh)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

packages=(cmake ninja-build g++-mingw-w64-i686-posix mingw-w64-i686-dev wine wine32
          xvfb x11-utils xdotool imagemagick fonts-wqy-microhei locales googletest
          python3 zip)
packages+=(nlohmann-json3-dev)  # the workbench's JSON reader, header-only
for group in "$@"; do
  case "$group" in
    --native) packages+=(g++) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --screenshot) packages+=(fonts-wine) ;;
    *) echo "ensure-deps.sh: unknown option $group" >&2; exit 2 ;;
  esac
done
for p in "${packages[@]}"; do
  have_pkg "$p" || need+=("$p")
done

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need+=(wine32)
fi

if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Wine opens files with Chinese names only when the locale really exists.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  if ! grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
