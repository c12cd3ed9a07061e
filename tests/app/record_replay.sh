#!/usr/bin/env bash
# A run in the real window, recorded with --record, replays headless to the same state: the digest
# the window printed at its end equals the digests of two headless replays of the recording, and a
# replay without the recorded pointers and keys ends elsewhere. Twice: a play script's input in the
# window (a fixed frame step), and real X key presses (xdotool) on the window's own frame clock.
# And a window killed mid-run leaves a recording that replays.
# Skips (exit 77) without Xvfb or xdotool.
#   record_replay.sh PROGRAM DATA INPUT_SCRIPT
set -uo pipefail
program=$1 data=$2 input=$3
source "$(dirname "$0")/../support/own_display.sh"
fail() {
  echo "record and replay: $*"
  echo "--- the window's last words:"
  grep -v 'Ads: \|ALSA' "$work/stderr" 2>/dev/null | tail -n 20
  exit 1
}

# The window's system libraries (D-Bus, Mesa) keep memory LeakSanitizer reports at exit.
export SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

digest_of() { grep '^Digest: ' "$1" | tail -n1; }
replay() {
  "$program" --headless --store :memory: --data "$data" --script "$1" --digest 2>"$work/replay.err" |
    grep '^Digest: '
}
# Replays `recording` twice against the window's digest, checks that the replay ends with `expect`
# holding, and that the same recording without its pointers and keys ends elsewhere.
check() {
  local what=$1 recording=$2 window_digest=$3 expect=$4
  [ -n "$window_digest" ] || fail "$what: the window printed no digest"
  grep -q '^frames 1$' "$recording" || fail "$what: the recording holds no frames"
  local first second still
  first=$(replay "$recording")
  second=$(replay "$recording")
  echo "$what: window   $window_digest"
  echo "$what: replay 1 $first"
  echo "$what: replay 2 $second"
  [ "$first" = "$window_digest" ] || { tail -n 3 "$work/replay.err"; fail "$what: replay 1 differs"; }
  [ "$second" = "$window_digest" ] || fail "$what: replay 2 differs"
  cp "$recording" "$work/moved.play"
  echo "expect $expect" >>"$work/moved.play"
  replay "$work/moved.play" >/dev/null || { tail -n 3 "$work/replay.err"; fail "$what: not $expect"; }
  grep -v '^pointer \|^key ' "$recording" >"$work/still.play"
  still=$(replay "$work/still.play")
  echo "$what: no input $still"
  [ "$still" != "$window_digest" ] || fail "$what: the run without input ends the same"
}

# 1. A play script's input in the window.
"$program" --data "$data" --store :memory: --no-vsync --script "$input" --record "$work/script.play" \
  --digest >"$work/stdout" 2>"$work/stderr" || fail "the input script failed in the window"
check "script" "$work/script.play" "$(digest_of "$work/stdout")" \
  "value GameController.currentSpeed > 0.1"

# Opens the driving scene in the window recording to $1, with the digest at the end on
# $work/stdout, and presses Enter on its start panel once the level has loaded.
drive_level() {
  rm -f "$work/log"
  "$program" --data "$data" --store "$work/prefs.db" --scene gameplay --no-vsync --log "$work/log" \
    --record "$1" --digest >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1)
  [ -n "$window" ] || fail "the window did not open"
  for _ in $(seq 100); do grep -q 'first frame shown' "$work/log" 2>/dev/null && break; sleep 0.1; done
  sleep 1.5                                      # the level loads and shows its start panel
  xdotool key --window "$window" Return          # Ok
  sleep 0.5
}

# 2. Real key presses in the window: Enter starts the level, Up held moves the speed lever.
"$program" --headless --store "$work/prefs.db" --data "$data" --script <(printf '%s\n' \
  'set int vehicle 2' 'set int levelno 1' 'set int ModeNo 3') >/dev/null 2>&1 ||
  fail "could not set the store up"
drive_level "$work/keys.play"
xdotool keydown --window "$window" Up            # the speed lever forward while held
sleep 1.5
xdotool keyup --window "$window" Up
sleep 2
kill -TERM "$game_pid"                           # SDL turns it into a quit: the window closes
wait "$game_pid" || fail "the window exited with $?"
game_pid=
[ "$(grep -c '^dt ' "$work/keys.play")" -gt 1 ] || fail "the window's frame steps were not recorded"
check "keys" "$work/keys.play" "$(digest_of "$work/stdout")" "value GameController.currentSpeed > 1"

# 3. A window killed mid-run leaves a recording that replays up to where it stopped.
drive_level "$work/killed.play"
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=
grep -q '^key down Confirm$' "$work/killed.play" || fail "the killed run lost its key press"
[ -z "$(tail -c1 "$work/killed.play")" ] || fail "the killed run's recording ends mid-line"
replay "$work/killed.play" >/dev/null ||
  { tail -n 3 "$work/replay.err"; fail "the killed run's recording does not replay"; }
echo "killed: the recording replays ($(grep -c '^frames 1$' "$work/killed.play") frames)"
echo "record and replay: the window's runs replay to the same state"
