#!/usr/bin/env bash
# The same play script gives the same digest of the game's state on every run, and a run that
# ends elsewhere gives another one.
#   same_digest.sh PROGRAM DATA SCRIPT
set -euo pipefail
program=$1 data=$2 script=$3
digest() {
  "$program" --headless --store :memory: --data "$data" --script "$@" --digest 2>/dev/null |
    grep '^Digest: '
}
first=$(digest "$script")
second=$(digest "$script")
echo "first:  $first"
echo "second: $second"
[ -n "$first" ] || { echo "no digest printed"; exit 1; }
[ "$first" = "$second" ] || { echo "the two runs differ"; exit 1; }
# The same level stopped half-way: the train stands elsewhere and the level has not ended.
short=$(mktemp --suffix=.play)
trap 'rm -f "$short"' EXIT
sed -n '1,/^autopilot on/p' "$script" >"$short"
echo "wait 20" >>"$short"
other=$(digest "$short")
echo "half-way: $other"
[ "$other" != "$first" ] || { echo "a different run gave the same digest"; exit 1; }
