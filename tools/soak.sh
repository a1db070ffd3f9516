#!/bin/sh
# Soak run (not part of CI): the bot plays the game in a window through SDL's
# offscreen driver for a while in the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer), then the log is searched for their reports.
#   tools/soak.sh [minutes]          default 10 minutes
# Passes when no sanitizer reported anything, the bot never got stuck and at least
# one loop was played. Leak checks are off: Mesa leaves a few bytes no suppression matches.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
build=${GAME_BUILD_DIR:-$root/build/ci}
"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Checked -DGAME_WERROR=ON -DGAME_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target downhill
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$build/soak.log"
races="$build/soak.jsonl"
echo "soak: $minutes minutes of autoplay; log in $log, one line per loop in $races"
status=0
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    timeout --preserve-status --signal=INT "${minutes}m" \
    "$build/app/downhill" --autoplay 1000000 --data "$work/settings.db" --seed 1 >"$races" 2>"$log" || status=$?
loops=$(wc -l <"$races" | tr -d ' ')
reports=$(grep -c -E "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|SUMMARY: (Address|UndefinedBehavior)Sanitizer" "$log" || true)
stuck=$(grep -c "autoplay: stuck" "$log" || true)
echo "soak: exit status $status, $loops loops played, $reports sanitizer reports, stuck $stuck times"
if [ "$reports" -ne 0 ] || [ "$stuck" -ne 0 ] || [ "$loops" -lt 1 ]; then
    grep -n -E "ERROR|runtime error|autoplay: stuck" "$log" | head -20
    exit 1
fi
echo "soak: passed"
