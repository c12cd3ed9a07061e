#!/bin/sh
# The game started on a data folder where config.json and the clip recipes are folders, pipes or
# devices: it names each one it cannot read and goes on (the config's built-in values; a scene that
# needs a clip is refused as for any bad data, and the script says so), instead of aborting (a
# folder read as a file threw from inside the JSON reader) or waiting on a pipe for ever.
# Usage: data_not_files.sh TRACKSIDE DATA SCRIPT
set -u
trackside=$1 data=$2 script=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
status=0
for kind in folder pipe device; do
  dir="$work/$kind"
  mkdir -p "$dir/audio"
  ln -s "$data/scenes" "$data/resources" "$dir/"
  for file in "$dir/config.json" "$dir/audio/clips.json"; do
    case $kind in
      folder) mkdir "$file" ;;
      pipe) mkfifo "$file" ;;
      device) ln -s /dev/zero "$file" ;;
    esac
  done
  log="$work/$kind.log"
  timeout 60 "$trackside" --headless --store :memory: --data "$dir" --script "$script" >"$log" 2>&1
  code=$?
  if [ "$code" -gt 1 ]; then
    echo "$kind: exit code $code"; cat "$log"; status=1
  fi
  for file in "$dir/config.json" "$dir/audio/clips.json"; do
    if ! grep -q "^$file: /: it is a" "$log"; then
      echo "$kind: no line names $file"; cat "$log"; status=1
    fi
  done
done
exit $status
