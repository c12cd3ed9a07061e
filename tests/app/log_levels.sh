#!/usr/bin/env bash
# The lines the game writes every frame are at the debug level: a script still sees and counts
# them, the console and the log file show them only with --log-level debug.
#   log_levels.sh PROGRAM DATA
set -euo pipefail
program=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/drive.play" <<'PLAY'
set int vehicle 0
set int levelno 0
set int ModeNo 3
scene gameplay
autopilot on
wait 20
expect logs "chalta reh" > 100
expect logs "trigger stay with : " > 100
PLAY
count() { grep -c "$1" "$2" || true; }
for level in info debug; do
  args=(--headless --store :memory: --data "$data" --log "$work/$level.log" --script "$work/drive.play")
  [ "$level" = info ] || args+=(--log-level debug)
  "$program" "${args[@]}" 2>"$work/$level.console"
  echo "$level: log file $(wc -l <"$work/$level.log") lines, $(wc -c <"$work/$level.log") bytes;" \
    "\"chalta reh\" $(count 'chalta reh' "$work/$level.log") in the file," \
    "$(count 'chalta reh' "$work/$level.console") on the console"
done
for sink in log console; do
  [ "$(count 'chalta reh' "$work/info.$sink")" -eq 0 ] || { echo "info shows debug lines ($sink)"; exit 1; }
  [ "$(count 'chalta reh' "$work/debug.$sink")" -gt 100 ] || { echo "debug hides them ($sink)"; exit 1; }
  [ "$(count 'Speed : ' "$work/debug.$sink")" -gt 100 ] || { echo "debug hides Speed ($sink)"; exit 1; }
  # What the player's run is about still shows at info.
  grep -q 'every expectation held' "$work/info.console"
done
