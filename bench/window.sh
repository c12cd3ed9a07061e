#!/usr/bin/env bash
# The window's figures on one Xvfb server with Mesa's software GL, 1280x720, no vsync, on two cores
# (CORES=0,1 and LP_NUM_THREADS=2 unless set; a phone has no more to give):
#   - frames per second of the driving scene at quality presets 0, 3 and 4;
#   - whole-process time from start to the first drawn frame: the program's own log line (timed
#     from when it is loaded) and the wall time of a run that stops after that frame, exit
#     included.
# Usage: bench/window.sh [BUILD_DIR] [-- PROGRAM ARGS FOR THE FIRST-FRAME RUNS]
#   e.g. bench/window.sh build -- --data tests/device/data --scene FocusTest
# Without arguments for the first-frame runs the game starts where a player's does.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[ "${1:-}" = "--" ] && shift
first_args=("$@")
program="$build/trackside"
frames=300

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" > /dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=$display
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
run=(taskset -c "${CORES:-0,1}" "$program" --store :memory: --width 1280 --height 720 --no-vsync)

echo "Frames per second, driving scene, $frames frames:"
for quality in 0 3 4; do
  line=$("${run[@]}" --scene gameplay --quality "$quality" --frames "$frames" 2>&1 |
    grep "per second" || echo "no frames drawn")
  echo "  preset $quality: ${line#Window: }"
done

what="${first_args[*]}"
[ -n "$what" ] || what="the first scene of the game"
echo "Start to first frame ($what), 5 runs:"
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  line=$("${run[@]}" "${first_args[@]}" --frames 1 2>&1 | grep "first frame" || echo "no frame")
  end=$(date +%s%N)
  echo "  ${line#Window: }; the whole run, exit included: $(((end - start) / 1000000)) ms"
done
