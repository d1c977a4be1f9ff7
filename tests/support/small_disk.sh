#!/usr/bin/env bash
# The small disk of the tests of full disks: a tmpfs of 128 KiB mounted at
# DIR before them and unmounted after them (ctest fixtures). Where the mount
# is refused (not root, no mount namespace of our own), this says so and
# succeeds: the tests find no small disk there and report themselves
# skipped.
#   small_disk.sh mount DIR
#   small_disk.sh unmount DIR
set -u
action="$1" dir="$2"
case "$action" in
  mount)
    mkdir -p "$dir"
    mountpoint -q "$dir" && exit 0
    if ! mount -t tmpfs -o size=128k,mode=0777 zt-small-disk "$dir"; then
      echo "small_disk.sh: no small disk at $dir (the mount was refused); its tests are skipped" >&2
    fi
    ;;
  unmount)
    # Lazily: the Wine server of the tests may still hold the directory.
    if mountpoint -q "$dir"; then umount -l "$dir"; fi
    ;;
esac
exit 0
