#!/bin/sh
# Builds and runs every test. Installs missing Debian packages first.
#   GAME_WERROR=ON      warnings are errors
#   GAME_SANITIZE=ON    AddressSanitizer and UndefinedBehaviorSanitizer
#   GAME_BUILD_DIR=...  where to build (default build/tests)
#   GAME_BUILD_TYPE=... Debug (default), Release or Checked (-O1, line tables, assertions kept)
#   GAME_PCH=ON         precompiled headers (quicker full builds)
#   GAME_CTEST_ARGS=... extra arguments for ctest (e.g. "-LE fuzz")
#   GAME_JOBS=N         parallel jobs (default: every core)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build=${GAME_BUILD_DIR:-$root/build/tests}
jobs=${GAME_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${GAME_BUILD_TYPE:-Debug}" \
    -DGAME_WERROR="${GAME_WERROR:-OFF}" -DGAME_SANITIZE="${GAME_SANITIZE:-OFF}" \
    -DGAME_PCH="${GAME_PCH:-OFF}" >/dev/null
cmake --build "$build" -j "$jobs"
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j "$jobs" ${GAME_CTEST_ARGS:-}
