#!/bin/sh
# Builds the game (Release) and runs it; arguments go to the game (--help lists them).
# Installs missing Debian packages first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build=${GAME_BUILD_DIR:-$root/build/release}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target downhill
exec "$build/app/downhill" "$@"
