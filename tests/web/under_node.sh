#!/usr/bin/env bash
# The game compiled to WebAssembly, its play scripts run under Node: builds the "web" preset
# (incrementally; tools/bootstrap-web does the first build and fetches what it needs) and runs its
# tests. Skips (exit 77) where emscripten or Node is missing, or the web build was never set up.
set -uo pipefail
root=$1
cd "$root" || exit 1
command -v em++ >/dev/null && command -v node >/dev/null || { echo "no emscripten or Node"; exit 77; }
[ -f build-web-deps/sqlite/sqlite3.c ] || { echo "web build not set up: run tools/bootstrap-web"; exit 77; }
cmake --preset web >/dev/null || exit 1
cmake --build --preset web -j "$(nproc)" || exit 1
ctest --preset web -j "$(nproc)"
