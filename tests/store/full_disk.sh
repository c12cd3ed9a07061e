#!/bin/sh
# The game started with its store on a file system that is full: the saved progress shows, the
# player is told once that progress will not be saved, and the file is left as it was. The full
# file system is a small tmpfs in a mount namespace of its own; skips (exit 77) where this machine
# does not let us make one (no root, a container without mount rights).
# Usage: full_disk.sh TRACKSIDE DATA
set -u
trackside=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ "${TRACKSIDE_IN_NAMESPACE:-}" != 1 ]; then
  command -v unshare >/dev/null || { echo "no unshare"; exit 77; }
  unshare -m true 2>/dev/null || { echo "cannot make a mount namespace here"; exit 77; }
  exec env TRACKSIDE_IN_NAMESPACE=1 unshare -m "$0" "$@"
fi
work=$(mktemp -d) || exit 1
trap 'umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/disk"
mount -t tmpfs -o size=256k tmpfs "$work/disk" 2>/dev/null || { echo "cannot mount a tmpfs here"; exit 77; }
store="$work/disk/prefs.db"
"$trackside" --headless --store "$store" --data "$data" --script "$here/progress_write.play" \
  >"$work/write.log" 2>&1 || { echo "the first run failed"; cat "$work/write.log"; exit 1; }
before=$(cksum <"$store")
dd if=/dev/zero of="$work/disk/filler" bs=4k 2>/dev/null
"$trackside" --headless --store "$store" --data "$data" --script "$here/progress_on_full_disk.play" \
  >"$work/full.log" 2>&1
status=$?
grep -v 'Ads: \|Journey: ' "$work/full.log"
[ "$status" -eq 0 ] || { echo "the run on the full disk failed ($status)"; exit 1; }
grep -q "the disk is full" "$work/full.log" || { echo "no log line says the disk is full"; exit 1; }
[ "$(cksum <"$store")" = "$before" ] || { echo "the store file changed"; exit 1; }
echo "full disk: the saved progress showed, and the file is as it was"
