#!/usr/bin/env bash
# A start that cannot go ahead as asked stops with exit code 2 and says why, naming what it could
# not use; error lines show control characters escaped, never raw.
#   start_refusals.sh PROGRAM DATA
set -uo pipefail
program=$1 data=$2
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
failures=0
esc=$'\x1b'

# expect CODE TEXT ARGS...: the run exits with CODE and its error output contains TEXT.
expect() {
  local code=$1 text=$2
  shift 2
  local out status=0
  # Bounded: before it was refused, an empty --script ran the game with no end.
  out=$(timeout 120 "$program" "$@" 2>&1 >/dev/null) || status=$?
  if [ "$status" -ne "$code" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: ${*@Q} -> exit $status (wanted $code), said:"
    echo "$out" | head -n 5
    echo "  (wanted it to say: $text)"
    failures=$((failures + 1))
  elif [[ "$out" == *"$esc"* ]]; then
    echo "FAIL: $* wrote a raw escape character"
    failures=$((failures + 1))
  else
    echo "ok: ${*@Q} -> exit $status"
  fi
}

run=(--headless --store :memory: --data "$data")

mkdir "$work/scripts.play"
expect 2 "cannot read the script $work/scripts.play: Is a directory" "${run[@]}" --script "$work/scripts.play"
expect 2 "cannot read the script $work/none.play: No such file or directory" "${run[@]}" --script "$work/none.play"
expect 2 "--script needs a file" "${run[@]}" --script ""
if [ "$(id -u)" -ne 0 ]; then
  echo "scene 1" >"$work/locked.play"
  chmod 000 "$work/locked.play"
  expect 2 "cannot read the script $work/locked.play: Permission denied" "${run[@]}" --script "$work/locked.play"
fi
expect 2 "--store needs a path" --headless --store "" --data "$data" --frames 1

# Control characters in a script's own lines and in what the game logs come back escaped.
printf '\x1b[2Jfrob\n' >"$work/bad_line.play"
expect 1 'unknown command '"'"'\x1b[2Jfrob'"'" "${run[@]}" --script "$work/bad_line.play"
printf 'scene MainMenu\nexpect log "\x1b]0;owned\x07"\n' >"$work/bad_expect.play"
expect 1 'expected log "\x1b]0;owned\x07"' "${run[@]}" --script "$work/bad_expect.play"
printf 'frames 1\n' >"$work/$esc[31mred.play"
expect 0 "$work/\\x1b[31mred.play: every expectation held" "${run[@]}" --script "$work/$esc[31mred.play"

expect 2 "cannot open the log file $work/none/\\x1b[1m.log" "${run[@]}" --log "$work/none/$esc[1m.log" --frames 1

# A scene whose data names a class with an escape sequence in it.
mkdir -p "$work/data/scenes"
for entry in "$data"/*; do
  [ "$(basename "$entry")" = scenes ] || ln -s "$(realpath "$entry")" "$work/data/"
done
printf '{"objects": [{"name": "Boot", "components": [{"class": "\\u001b[31mNope"}]}]}\n' \
  >"$work/data/scenes/Splash.json"
expect 1 'unknown class "\x1b[31mNope"' --headless --store :memory: --data "$work/data" --frames 1

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
