#!/usr/bin/env bash
# Proves the README's commands on a machine that has nothing yet: a minimal
# Debian 12 root (debootstrap --variant=minbase), /tmp a tmpfs. First the
# author's check (tools/author-check.sh): the SDK archive of this tree's last
# packaging (build/packages/ZtPluginSdk-*.zip, or ZT_SDK_ARCHIVE) with only
# `tools/ensure-deps.sh --author` installed, no Python and no tree. Then, with
# git and ca-certificates added (and this machine's own added CA
# certificates, which a machine behind a proxy needs), the commit under test
# cloned into it, and there, as root, `tools/test.sh` and
# `tools/run.sh register`.
# It runs in mount and pid namespaces of its own, so every mount and process
# it makes (wineserver, Xvfb) ends with it. The debootstrap base and the
# packages apt downloads stay in a cache between runs (ZT_FRESH_CACHE,
# default ~/.cache/z-tail/fresh-debian12); the installs run every time.
#   tools/fresh-check.sh       as root
# ZT_FRESH_MIRROR names the Debian mirror (http://deb.debian.org/debian);
# ZT_FUZZ_SECONDS goes to the test command (1 by default here).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${ZT_FRESH_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/z-tail/fresh-debian12}"
mirror="${ZT_FRESH_MIRROR:-http://deb.debian.org/debian}"
suite=bookworm
started=$SECONDS

say() { echo "fresh-check.sh: $* ($((SECONDS - started)) s)" >&2; }

if [ "${ZT_FRESH_NAMESPACES:-}" != "$$" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-check.sh: it builds a root file system and mounts in it: run it as root" >&2
    exit 1
  fi
  bash "$root/tools/ensure-deps.sh" --fresh-check
  sdk_archives=("$root"/build/packages/ZtPluginSdk-*.zip)
  export ZT_SDK_ARCHIVE="${ZT_SDK_ARCHIVE:-${sdk_archives[-1]}}"
  if ! [ -f "$ZT_SDK_ARCHIVE" ]; then
    echo "fresh-check.sh: no SDK archive for the author's check in $root/build/packages:" \
      "run tools/package.sh first (or name one with ZT_SDK_ARCHIVE)" >&2
    exit 1
  fi
  # The forked child is pid 1 of the new namespace, which is how it knows it
  # is inside; when it ends, the kernel ends whatever is left in there.
  ZT_FRESH_NAMESPACES=1 unshare --mount --pid --fork --mount-proc --kill-child \
    bash "$0" "$@" &
  namespaces=$!
  # unshare holds TERM and INT off, and pid 1 ignores them: ended itself, it
  # takes its child and so the whole namespace with it.
  trap 'kill -KILL "$namespaces" 2>/dev/null; exit 143' TERM INT HUP
  wait "$namespaces"
  exit 0
fi

mkdir -p "$cache/debs/partial"
# Runs of a killed check are gone with their namespaces but their trees stay;
# a tree whose lock nobody holds is one of them.
for stale in "$cache"/root.*/; do
  [ -d "$stale" ] || continue
  stale="${stale%/}"
  if flock -xn "$stale.lock" true 2>/dev/null; then rm -rf "$stale" "$stale.lock"; fi
done

# Only a mirror that answers: debootstrap's own failure reads like a broken
# archive.
if ! wget -q -T 30 -t 2 -O /dev/null "$mirror/dists/$suite/Release"; then
  echo "fresh-check.sh: cannot reach the Debian mirror $mirror (ZT_FRESH_MIRROR names another)" >&2
  exit 1
fi

base="$cache/base-$suite-minbase.tar"
if ! [ -f "$base" ]; then
  say "building the minimal Debian root with debootstrap from $mirror"
  made="$(mktemp -d "$cache/debootstrap.XXXXXX")"
  if ! debootstrap --variant=minbase "$suite" "$made/root" "$mirror" >"$made.log" 2>&1; then
    tail -n 30 "$made.log" >&2
    echo "fresh-check.sh: debootstrap failed (the whole output: $made.log)" >&2
    rm -rf "$made"
    exit 1
  fi
  tar -C "$made/root" -cf "$made/base.tar" .
  mv "$made/base.tar" "$base"
  rm -rf "$made" "$made.log"
fi

fresh="$(mktemp -d "$cache/root.XXXXXX")"
exec 9>"$fresh.lock"
flock -x 9

# Everything else in the namespace first, then the mounts, innermost first;
# the tree goes only when nothing is mounted in it any more.
clean_up() {
  kill -KILL -1 2>/dev/null || true
  # A killed process lets go of its mounts' files a moment later.
  for _ in $(seq 50); do
    umount -R "$fresh" 2>/dev/null && break
    sleep 0.2
  done
  if grep -qF " $fresh" /proc/self/mountinfo; then
    echo "fresh-check.sh: could not unmount everything in $fresh; left as it is" >&2
  else
    rm -rf "$fresh" "$fresh.lock"
  fi
}
trap clean_up EXIT

say "unpacking the base into $fresh"
tar -C "$fresh" -xf "$base"
mount --bind "$fresh" "$fresh"
mount -t proc proc "$fresh/proc"
mount -t sysfs -o ro sysfs "$fresh/sys"
mount --rbind /dev "$fresh/dev"
mount -t tmpfs tmpfs "$fresh/dev/shm"
mount -t tmpfs tmpfs "$fresh/tmp"
mount --bind "$cache/debs" "$fresh/var/cache/apt/archives"
cp /etc/resolv.conf "$fresh/etc/resolv.conf"
if [ -d /usr/local/share/ca-certificates ]; then
  cp -r /usr/local/share/ca-certificates/. "$fresh/usr/local/share/ca-certificates/"
fi
git -C "$root" bundle create "$fresh/root/z-tail.bundle" HEAD 2>/dev/null
commit="$(git -C "$root" rev-parse --short HEAD)"

# A root login's environment, and the proxy this machine uses, if any.
environment=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  ZT_FUZZ_SECONDS="${ZT_FUZZ_SECONDS:-1}")
for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
# in_root WHAT SCRIPT: runs SCRIPT in the fresh root as root logged in; a
# failure names WHAT, as the output above it may be long.
in_root() {
  say "$1"
  chroot "$fresh" env -i "${environment[@]}" bash -euo pipefail -c "$2" && return 0
  say "failed on the fresh Debian 12 root of $commit: $1"
  exit 1
}

# The author's side, before anything of the tree's (Python among it) is
# installed. Packages the mirror no longer has leave the cache first, so it
# does not grow with every Debian point release.
mkdir -p "$fresh/root/author"
cp "$root/tools/ensure-deps.sh" "$root/tools/author-check.sh" "$ZT_SDK_ARCHIVE" "$fresh/root/author/"
in_root "installing the author's tools" 'apt-get update -qq
  apt-get autoclean -qq
  bash /root/author/ensure-deps.sh --author'
in_root "the author's check of $(basename "$ZT_SDK_ARCHIVE")" \
  'bash /root/author/author-check.sh /root/author/ZtPluginSdk-*.zip'
in_root "installing git and ca-certificates" 'DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null'
in_root "cloning $commit" \
  'git -c advice.detachedHead=false clone -q /root/z-tail.bundle /root/z-tail'
in_root "tools/test.sh" 'cd /root/z-tail && tools/test.sh'
in_root "tools/run.sh register" 'cd /root/z-tail && tools/run.sh register'
say "the author's check and both commands passed on a fresh Debian 12 root of $commit"
