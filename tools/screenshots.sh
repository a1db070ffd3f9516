#!/bin/sh
# Makes the README's pictures (menu, race, finish gauge, result) by letting the bot
# play one loop in a small window through SDL's offscreen driver.
#   tools/screenshots.sh [folder]     default docs/images
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/images}
build=${GAME_BUILD_DIR:-$root/build/release}
"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target downhill
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# A player past the tutorial, on a stage with some scenery; fixed frames and seed: the same pictures each time.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/app/downhill" --size 360x640 --fixed-frames --seed 7 \
    --data "$work/settings.db" --autoplay 1 --autoplay-shots "$out" >/dev/null
ls -l "$out"/menu.png "$out"/race.png "$out"/gauge.png "$out"/result.png
