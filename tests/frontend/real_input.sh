#!/usr/bin/env bash
# Plays the opening of the game in the real window with real X input: xdotool clicks the splash's
# tap control, the main menu's Play, the showroom's next train and back, then opens the exit
# panel and presses Enter on its leave control. Checks the stored values and the screens reached,
# and that the program quit by itself. Skips (exit 77) without Xvfb or xdotool.
set -uo pipefail
program=$1
data=$2
source "$(dirname "$0")/../support/own_display.sh"
fail() {
  echo "real input: $*"
  echo "--- journey:"
  grep 'Journey: ' "$work/log" 2>/dev/null
  echo "--- the program's last words:"
  grep -v 'Journey: \|Ads: ' "$work/stderr" 2>/dev/null | tail -n 30
  exit 1
}

# The window's system libraries (D-Bus, Mesa) keep memory LeakSanitizer reports at exit; the
# address and undefined-behaviour checks stay on.
SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program" --data "$data" --store "$work/prefs.db" --log "$work/log" \
  --width 1280 --height 720 --no-vsync >/dev/null 2>"$work/stderr" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1)
[ -n "$window" ] || fail "the window did not open"

# Clicks at a control's centre, given as its place on the 1280 x 720 screen.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Waits up to $2 seconds for a journey line containing $1.
reach() {
  for _ in $(seq $(($2 * 10))); do grep -q "Journey: $1" "$work/log" 2>/dev/null && return 0; sleep 0.1; done
  fail "never reached: $1"
}

# Waits up to 5 s for an app-open advert on show to close.
app_open_done() {
  for _ in $(seq 50); do
    [ "$(grep -c 'Displayed app open ad' "$work/log")" = "$(grep -c 'Closed app open ad' "$work/log")" ] &&
      { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "the app-open advert did not close"
}

reach "splash screen" 10
sleep 9                      # the splash holds the menu for 8 s, then waits for the tap
click 640 590                # TAP TO CONTINUE
reach "main menu" 5
# The tap's interstitial (the config fills every unit) covers the menu from 0.8 s to 2.8 s; the
# cover over the menu lifts 1.5 s after the splash, counted while the game is in front.
sleep 4.5
click 640 504                # PLAY
reach "train selection" 8
sleep 0.5
click 1220 400               # next train
sleep 2
click 60 44                  # back to the main menu
reach "main menu, 0 cash" 5
sleep 3.5                    # the back control's interstitial comes and goes
click 1220 104               # exit, below the standard banner
sleep 3.5                    # and so does the exit panel's
# Coming back from it may bring the app-open advert (the first request's 15 s are up by then).
app_open_done
xdotool key --window "$window" Return   # Enter works the exit panel's leave control
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the program did not quit from the exit panel"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the program exited with $status"

stored() {
  python3 -c 'import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute("select value from prefs where key=?",(sys.argv[2],)).fetchone(); print(r[0] if r else "missing")' "$work/prefs.db" "$1"
}
[ "$(stored vehicle)" = 1 ] || fail "vehicle is $(stored vehicle), not 1"
[ "$(stored ModeOn)" = 0 ] || fail "ModeOn is $(stored ModeOn), not 0"
[ "$(stored vehicle0lock)" = 1 ] || fail "vehicle0lock is $(stored vehicle0lock), not 1"
[ "$(stored RewardVideo)" = false ] || fail "RewardVideo is $(stored RewardVideo), not false"
echo "real input: splash, main menu, train selection (train 2 on show), back and out"
