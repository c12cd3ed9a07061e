# Sourced by the tests that play the real window: a temporary folder ($work), a display of their
# own under Xvfb ($DISPLAY), and a clean-up at exit that ends the game ($game_pid, while set) and
# the display. Skips the test (exit 77) without Xvfb or xdotool, or when Xvfb does not start.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb tells us which display number it took.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"
