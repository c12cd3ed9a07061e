#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset: clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 20) from its committed seeds. Exits non-zero on
# the first finding: a crash, a sanitizer report, a leak, an input slower than 10 s or one that
# takes more than 2 GB. The input that found it is kept as build-fuzz/findings/TARGET-*.
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_reader scene_pack scene_load play_script play_runner store)
cd "$(dirname "$0")/../.."

packages=(clang libclang-rt-14-dev cmake make)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  # New inputs go to a scratch folder; the committed seeds are only read.
  found=$(mktemp -d)
  echo "fuzz_$target: ${seconds} s"
  build-fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
    "$found" tests/fuzz/corpus/"$target" 2>build-fuzz/findings/"$target".log ||
    { tail -60 build-fuzz/findings/"$target".log; echo "fuzz_$target: FOUND A FAULT"; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' build-fuzz/findings/"$target".log || true
  rm -rf "$found"
done
echo "fuzz: ${#targets[@]} targets, no finding"
