#!/usr/bin/env bash
# The window's figures on one Xvfb server with Mesa's software GL, 1280x720, no vsync, on two cores
# (CORES=0,1 and LP_NUM_THREADS=2 unless set; a phone has no more to give):
#   - frames per second of the driving scene at quality presets 0, 3, 4 and 5, with the peak
#     resident memory of each run, silent and (presets 0 and 4) with sound;
#   - level 1 in each environment (city, snow, village) at presets 0, 3 and 4, the train driving
#     off (bench/window_environment.play), and each environment's rate over the city's;
#   - the heaviest level (15) in each environment at presets 0, 3 and 4 while driving, standing at
#     a station and in the rain (bench/window_situations.play), each stretch timed by the
#     screenshots round it, with the processor time a frame over the stretch;
#   - (PARTS=levels) each environment on levels 1 and 15 at the PRESETS (default 4), the train
#     driven by the autopilot: processor time a frame and the frame rate, each from a run of 360
#     frames less one of 60, so the start and the load drop out;
#   - (PARTS=pictures) screenshots of level 15 in each environment at presets 0, 3 and 4, driving,
#     at a station and in the rain (bench/window_pictures.play), into PICTURES (default
#     build/pictures), for comparing two builds with bench/compare_png.py;
#   - whole-process time from start to the first drawn frame: the program's own log line (timed
#     from when it is loaded) and the wall time of a run that stops after that frame, exit
#     included.
#   - the game's own memory: the peak resident size of a bare window (`--bare-window`: the same
#     window and GL context, one flat triangle, nothing of the game), of the driving scene at
#     presets 0, 3 and 4 and of the driving scene's frames without the flat layer
#     (TRACKSIDE_UI=0), each with its share over the bare window; the resident size while
#     driving is the peak (it is reached in the first frames and held).
# Usage: bench/window.sh [BUILD_DIR] [-- PROGRAM ARGS FOR THE FIRST-FRAME RUNS]
#   e.g. bench/window.sh build -- --data tests/device/data --scene FocusTest
# Without arguments for the first-frame runs the game starts where a player's does.
# PARTS picks what runs (default "driving environments situations memory first"); DATA names
# another data folder (to run an older build against its own scenes).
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
shots=$(mktemp -d)
trap 'kill "$server" 2> /dev/null || true; rm -rf "$shots"' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$display" > /dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=$display
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
run=(taskset -c "${CORES:-0,1}" "$program" --store :memory: --width 1280 --height 720 --no-vsync)
[ -n "${DATA:-}" ] && run+=(--data "$DATA")
parts=" ${PARTS:-driving environments situations memory first} "
environments=(city snow village)

# The driving scene at one preset: its frame rate and the game process's own peak (time runs
# the program itself, not the X server).
driving() {
  local output line peak
  output=$(/usr/bin/time -f "peak %M kB" "${run[@]}" --scene gameplay --quality "$1" \
    --frames "$frames" 2>&1)
  line=$(grep "per second" <<< "$output" || echo "no frames drawn")
  peak=$(grep -o "peak [0-9]* kB" <<< "$output" | tail -1)
  echo "${line#Window: }; ${peak#peak } at most resident"
}

if [[ $parts == *" driving "* ]]; then
  echo "Frames per second, driving scene, $frames frames:"
  for quality in 0 3 4 5; do
    echo "  preset $quality: $(driving "$quality")"
  done
  # Xvfb has no sound card, so the runs above are silent; SDL's dummy device plays the sounds
  # (the clips are made and mixed) to nowhere, as a player's machine with speakers would.
  echo "The same with sound (SDL's dummy audio device):"
  for quality in 0 4; do
    echo "  preset $quality: $(SDL_AUDIODRIVER=dummy driving "$quality")"
  done
fi

# The frames between two screenshots, timed by their files' modification times, and the
# processor time a frame the game took between them (when play noted it).
stretch() {
  local from to
  from=$(stat -c %.Y "$shots/$1-0.png" 2> /dev/null) || { echo "not reached"; return; }
  to=$(stat -c %.Y "$shots/$1-1.png" 2> /dev/null) || { echo "not reached"; return; }
  awk -v a="$from" -v b="$to" 'BEGIN { printf "%.1f per second", 300 / (b - a) }'
  [ -s "$shots/$1-0.cpu" ] && [ -s "$shots/$1-1.cpu" ] || return 0
  awk -v a="$(cat "$shots/$1-0.cpu")" -v b="$(cat "$shots/$1-1.cpu")" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf " (%.1f ms of processor time a frame)", (b - a) * 1000 / hz / 300 }'
}

# Runs play script $1 for environment $2 (1 city, 2 snow, 3 village) at preset $3. As each
# screenshot appears it notes beside it the processor time the game has taken so far, every
# thread (llvmpipe's) included: on a shared machine that moves far less than the wall time.
play() {
  local game shot seen=" "
  rm -f "$shots"/*.png "$shots"/*.cpu
  sed "s#SHOTS#$shots#; s#MODE#$2#" "$1" > "$shots/run.play"
  "${run[@]}" --quality "$3" --script "$shots/run.play" > /dev/null 2>&1 &
  game=$!
  while kill -0 "$game" 2> /dev/null; do
    for shot in "$shots"/*.png; do
      [ -e "$shot" ] && [[ $seen != *" $shot "* ]] || continue
      awk '{ print $14 + $15 }' "/proc/$game/stat" > "${shot%.png}.cpu" 2> /dev/null || true
      seen+="$shot "
    done
    sleep 0.02
  done
  wait "$game" || true
}

# The processor time (every thread: the game's and llvmpipe's) of a run of the driving scene of
# $2 frames at preset $1 on the store $3, in seconds.
processor() {
  /usr/bin/time -f "cpu %U %S" "${run[@]}" --store "$3" --scene gameplay --quality "$1" \
    --frames "$2" 2>&1 | awk '/^cpu / { print $2 + $3 }'
}

if [[ $parts == *" environments "* ]]; then
  # Wall time on a shared machine swings with the others' load; the processor time a frame takes
  # (a run of 300 frames less one of 60, so the start and the load drop out) hardly does.
  echo "Level 1 in each environment: frames per second (300 frames, the train driving off) and" \
    "processor time a frame (the start standing), each over the city's:"
  for mode in 1 2 3; do
    printf 'set int ModeNo %s\nset int levelno 0\nset int vehicle 0\n' "$mode" > "$shots/mode.play"
    rm -f "$shots/store$mode"
    "$program" ${DATA:+--data "$DATA"} --headless --store "$shots/store$mode" \
      --script "$shots/mode.play" > /dev/null 2>&1
  done
  for quality in 0 3 4; do
    line="  preset $quality:" city="" cityCpu=""
    for mode in 1 2 3; do
      play bench/window_environment.play "$mode" "$quality"
      rate=$(stretch level1)
      long=$(processor "$quality" 300 "$shots/store$mode")
      short=$(processor "$quality" 60 "$shots/store$mode")
      cpu=$(awk -v a="$long" -v b="$short" 'BEGIN { printf "%.1f", (a - b) * 1000 / 240 }')
      [ "$mode" = 1 ] && city=${rate%% *} cityCpu=$cpu
      line+=" ${environments[mode - 1]} ${rate%% *} fps, $cpu ms"
      if [ "$mode" != 1 ] && [[ $city =~ ^[0-9.]+$ ]] && [[ ${rate%% *} =~ ^[0-9.]+$ ]]; then
        line+=$(awk -v a="${rate%% *}" -v b="$city" -v c="$cpu" -v d="$cityCpu" \
          'BEGIN { printf " (%.2fx, %.2fx)", a / b, d / c }')
      fi
      [ "$mode" != 3 ] && line+=";"
    done
    echo "$line"
  done
fi

if [[ $parts == *" situations "* ]]; then
  echo "Frames per second, level 15, 300 frames each:"
  for quality in 0 3 4; do
    for mode in 1 2 3; do
      play bench/window_situations.play "$mode" "$quality"
      echo "  preset $quality, ${environments[mode - 1]}: driving $(stretch driving)," \
        "at a station $(stretch station), in the rain $(stretch rain)"
    done
  done
fi

# The processor and wall seconds of a run of $4 frames of level $2 (0 is level 1) in environment
# $3 at preset $1, the train driven by the autopilot.
driven() {
  printf 'set int vehicle 0\nset int levelno %s\nset int ModeNo %s\nscene gameplay\nautopilot on\nframes %s\n' \
    "$2" "$3" "$4" > "$shots/driven.play"
  /usr/bin/time -f "cpu %U %S %e" "${run[@]}" --quality "$1" --script "$shots/driven.play" 2>&1 |
    awk '/^cpu / { print $2 + $3, $4 }'
}

if [[ $parts == *" levels "* ]]; then
  echo "Levels 1 and 15 driven by the autopilot: processor time a frame and frames per second" \
    "(a run of 360 frames less one of 60):"
  for quality in ${PRESETS:-4}; do
    for level in 0 14; do
      line="  preset $quality, level $((level + 1)):"
      for mode in 1 2 3; do
        read -r longCpu longWall <<< "$(driven "$quality" "$level" "$mode" 360)"
        read -r shortCpu shortWall <<< "$(driven "$quality" "$level" "$mode" 60)"
        line+=$(awk -v a="$longCpu" -v b="$shortCpu" -v c="$longWall" -v d="$shortWall" \
          -v m="${environments[mode - 1]}" \
          'BEGIN { printf " %s %.1f ms, %.1f fps;", m, (a - b) * 1000 / 300, 300 / (c - d) }')
      done
      echo "${line%;}"
    done
  done
fi

if [[ $parts == *" pictures "* ]]; then
  pictures=$(realpath -m "${PICTURES:-$build/pictures}")
  mkdir -p "$pictures"
  echo "Pictures of level 15 into $pictures:"
  for quality in 0 3 4; do
    for mode in 1 2 3; do
      sed "s#SHOTS#$pictures#; s#MODE#$mode#g; s#QUALITY#$quality#g" bench/window_pictures.play \
        > "$shots/pictures.play"
      TRACKSIDE_VIEW_SCALE=1 "${run[@]}" --quality "$quality" --script "$shots/pictures.play" \
        > /dev/null 2>&1 && echo "  preset $quality, ${environments[mode - 1]}: taken" ||
        echo "  preset $quality, ${environments[mode - 1]}: failed"
    done
  done
fi

# The peak resident size in kB of the program run with arguments "$@".
peak() {
  /usr/bin/time -f "peak %M kB" "${run[@]}" "$@" 2>&1 | grep -o "peak [0-9]*" | tail -1 |
    cut -d' ' -f2
}

if [[ $parts == *" memory "* ]]; then
  echo "Peak resident memory, $frames frames, three runs each (MB; the share over the bare window):"
  bare=()
  for _ in 1 2 3; do bare+=("$(peak --bare-window --frames "$frames")"); done
  bareLeast=$(printf '%s\n' "${bare[@]}" | sort -n | head -1)
  echo "  bare window: $(printf '%s\n' "${bare[@]}" | awk '{ printf "%.1f ", $1 / 1024 }')"
  for what in "0" "3" "4" "0 without the flat layer"; do
    quality=${what%% *}
    line="  driving scene, preset $what:"
    for _ in 1 2 3; do
      if [ "$what" = "$quality" ]; then
        kb=$(peak --scene gameplay --quality "$quality" --frames "$frames")
      else
        kb=$(TRACKSIDE_UI=0 peak --scene gameplay --quality "$quality" --frames "$frames")
      fi
      line+=$(awk -v a="$kb" -v b="$bareLeast" 'BEGIN { printf " %.1f (+%.1f)", a / 1024, (a - b) / 1024 }')
    done
    echo "$line"
  done
fi

[[ $parts == *" first "* ]] || exit 0

what="${first_args[*]}"
[ -n "$what" ] || what="the first scene of the game"
echo "Start to first frame ($what), 5 runs:"
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  line=$("${run[@]}" "${first_args[@]}" --frames 1 2>&1 | grep "first frame" || echo "no frame")
  end=$(date +%s%N)
  echo "  ${line#Window: }; the whole run, exit included: $(((end - start) / 1000000)) ms"
done
