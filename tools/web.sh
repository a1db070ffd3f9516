#!/bin/sh
# Builds the game for the web and serves it: play it on your phone.
#   ./tools/web.sh                   build, then serve on http://127.0.0.1:8026/
#   ./tools/web.sh --host [ADDR]     serve to the network (all addresses when ADDR is left out)
#   ./tools/web.sh --port N          another port
#   ./tools/web.sh --build-only DIR  write the site (index.html and what it loads) into DIR
# Installs missing Debian packages first (emscripten, Chromium, ...); builds SDL2,
# SDL2_mixer, Bullet and SQLite for wasm from Debian's source packages once, into a cache
# outside the clone (~/.cache/downhill-web, or GAME_WEB_CACHE); makes the game's data
# with a native build (build/release) and packs it. Safe to run again.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
host=127.0.0.1
port=8026
site=""
build_only=0
while [ $# -gt 0 ]; do
    case "$1" in
        --host)
            if [ $# -gt 1 ] && [ "${2#--}" = "$2" ]; then host=$2; shift; else host=0.0.0.0; fi ;;
        --port) [ $# -gt 1 ] || { echo "web: --port needs a number" >&2; exit 2; }; port=$2; shift ;;
        --build-only) [ $# -gt 1 ] || { echo "web: --build-only needs a folder" >&2; exit 2; }; site=$2; build_only=1; shift ;;
        -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "web: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
case "$port" in ''|*[!0-9]*) echo "web: --port needs a number" >&2; exit 2 ;; esac

# 1. Debian packages: the native ones (for the data) and the web ones.
"$root/tools/setup.sh"
missing=""
for pkg in $(grep -v '^\s*#' "$root/tools/web/packages.txt" | grep -v '^\s*$'); do
    # A node from elsewhere (with its own npm) is as good as Debian's.
    case "$pkg" in nodejs|npm) command -v "$pkg" >/dev/null 2>&1 && continue ;; esac
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
done
if [ -n "$missing" ]; then
    echo "web: installing$missing"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
fi

jobs=${GAME_JOBS:-$(nproc 2>/dev/null || echo 2)}
export GAME_JOBS="$jobs"
cache=${GAME_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/downhill-web}
export GAME_WEB_CACHE="$cache"

# 2. The libraries for wasm (cached).
prefix=$("$root/tools/web/deps.sh" | tail -n 1)

# 3. The game's data, made by the native generators.
# GAME_NATIVE_BUILD_DIR may name any configured native build (CI passes its own).
native=${GAME_NATIVE_BUILD_DIR:-$root/build/release}
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target game_content

# 4. The program.
. "$root/tools/web/emenv.sh"
web=${GAME_WEB_BUILD_DIR:-$root/build/web}
emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF -DGAME_BENCH=OFF \
    -DGAME_WEB_PREFIX="$prefix" -DGAME_ASSET_DIR="$native/assets" >/dev/null
cmake --build "$web" -j "$jobs" --target downhill

# 5. The site.
[ -n "$site" ] || site="$web/site"
mkdir -p "$site"
python3 "$root/tools/web/pack.py" "$native/assets" "$web/app" "$root/tools/web/index.html" "$site"
if [ "$build_only" -eq 1 ]; then
    exit 0
fi

# 6. Serve it.
echo "web: serving the game at http://$host:$port/"
if [ "$host" = 0.0.0.0 ]; then
    for address in $(hostname -I 2>/dev/null); do
        case "$address" in *:*) ;; *) echo "web: on this network: http://$address:$port/" ;; esac
    done
fi
echo "web: Ctrl+C stops the server"
exec python3 "$root/tools/web/serve.py" "$site" "$host" "$port"
