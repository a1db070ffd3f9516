#!/bin/sh
# The unit tests built for wasm and run under node (not part of CI: a second build of the
# whole game and its tests). The libraries come from tools/web.sh's cache, the data from a
# native build (run tools/web.sh once first).
#   GAME_JOBS        parallel jobs (default: the number of cores)
#   GAME_CTEST_ARGS  extra arguments for ctest
# Left out, as they need what a browser or node does not give: the kill tests (a process
# of their own), the read-only file tests (file modes), the stored settings' default folder
# (the web's is SDL's /libsdl, on IndexedDB), the SDL2_mixer tests (a sound device), the
# rendered and audio-mix programs (a window and GL, a sound device), the CTest scripts that
# run native programs (smoke, rendered, fuzz, audio scene, bench replay), and stage 3's bot
# race, whose needle stops on another band in wasm (launch 4, native 1: the two builds'
# floating-point results differ slightly and this run is near a band's edge).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${GAME_JOBS:-$(nproc 2>/dev/null || echo 2)}
cache=${GAME_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/downhill-web}
export GAME_WEB_CACHE="$cache"
prefix=$("$root/tools/web/deps.sh" | tail -n 1)
native=${GAME_NATIVE_BUILD_DIR:-$root/build/release}
[ -d "$native/assets" ] || { echo "web unit tests: no data in $native/assets; run tools/web.sh first" >&2; exit 1; }
. "$root/tools/web/emenv.sh"
build=${GAME_WEB_TEST_BUILD_DIR:-$root/build/web-tests}
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=ON -DGAME_BENCH=OFF \
    -DGAME_WEB_PREFIX="$prefix" -DGAME_ASSET_DIR="$native/assets" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$build" -j "$jobs" --target platform_tests core_tests race_tests screens_tests services_tests \
    content_tests autoplay_tests
cd "$build"
exec ctest -j "$jobs" --timeout 600 \
    -E '^(smoke|rendered|fuzz|audio\.|autoplay\.bench|.*_NOT_BUILT$|KeyValueStoreKill\.|KillTest\.|KeyValueStoreFile\.ChosenFrom|KeyValueStoreTest\.(ReadOnly|InAReadOnly|FileUnreadable)|MixerAudioBackend|AllStages/StageBotRace\..*/Stage3( .*)?$)' \
    ${GAME_CTEST_ARGS:-}
