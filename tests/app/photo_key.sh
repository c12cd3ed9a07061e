#!/usr/bin/env bash
# F12 in the window saves a photo of the scene: a PNG named by date and time in the Trackside
# folder of $XDG_PICTURES_DIR, else of ~/Pictures, and a toast names it. Played with real X key
# presses (xdotool), once with each folder, and once with a phone's camera button in the pause
# panel. Skips (exit 77) without Xvfb or xdotool.
# Usage: photo_key.sh TRACKSIDE DATA KEY_SCRIPT BUTTON_SCRIPT
set -uo pipefail
program=$1 data=$2 key_script=$3 button_script=$4
source "$(dirname "$0")/../support/own_display.sh"
fail() {
  echo "photo key: $*"
  grep -v 'Ads: \|chalta\|trigger stay\|^Speed' "$work/stderr" 2>/dev/null | tail -n 20
  exit 1
}

# Runs script $4 in the window with HOME at $1 and XDG_PICTURES_DIR at $2 (empty: unset),
# presses F12 once the level is under way when $5 says "key", and checks the photo lands in $3.
photo() {
  local home=$1 pictures=$2 folder=$3 script=$4 press=$5
  mkdir -p "$home"
  env -u XDG_PICTURES_DIR HOME="$home" ${pictures:+XDG_PICTURES_DIR="$pictures"} SDL_VIDEODRIVER=x11 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$program" --data "$data" --store :memory: --width 640 --height 360 --script "$script" \
    >/dev/null 2>"$work/stderr" &
  game_pid=$!
  if [ "$press" = key ]; then
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1)
    [ -n "$window" ] || fail "the window did not open"
    sleep 2
    xdotool key --window "$window" F12
  fi
  wait "$game_pid"
  local status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "the program exited with $status"
  local files=("$folder"/Trackside_*.png)
  [ -f "${files[0]}" ] || fail "no photo in $folder: $(ls -R "$home" "$pictures" 2>&1)"
  [ "${#files[@]}" -eq 1 ] || fail "${#files[@]} photos for one key press"
  local name
  name=$(basename "${files[0]}")
  [[ "$name" =~ ^Trackside_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] ||
    fail "the photo is named $name, not by date and time"
  [ "$(head -c 8 "${files[0]}" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$name is not a PNG"
  grep -q "Toast: Photo saved: $name" "$work/stderr" || fail "no toast names $name"
  echo "photo key: $name in $folder"
}

photo "$work/home1" "$work/shots" "$work/shots/Trackside" "$key_script" key
photo "$work/home2" "" "$work/home2/Pictures/Trackside" "$key_script" key
photo "$work/home3" "" "$work/home3/Pictures/Trackside" "$button_script" button
