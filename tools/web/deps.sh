#!/bin/sh
# Builds the game's libraries for WebAssembly, once, into a cache outside the clone:
# SDL2, SDL2_mixer (WAV only), Bullet (single precision, as Debian builds it), SQLite and
# GoogleTest, all from Debian's own source packages. The cache folder is keyed by the
# versions of the sources, of emscripten and of this script, so a new Debian release or
# a changed recipe builds a fresh set and an unchanged one is reused as it is.
# Prints the install prefix on its last line.
#   GAME_WEB_CACHE  the cache folder (default ~/.cache/downhill-web)
#   GAME_JOBS       parallel jobs for the builds (default: the number of cores)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${GAME_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/downhill-web}
jobs=${GAME_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
sources="libsdl2 libsdl2-mixer bullet sqlite3"

# Debian's source packages need a deb-src entry: one mirroring each deb entry.
have_deb_src() {
    apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'
}
if ! have_deb_src; then
    echo "web: adding deb-src entries that mirror the deb entries"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        case "$f" in *downhill-src*) continue ;; esac
        grep -q '^Types:.*\bdeb\b' "$f" || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$f" | $sudo tee "/etc/apt/sources.list.d/downhill-src-$(basename "$f")" >/dev/null
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/downhill-src.list >/dev/null
    fi
    $sudo apt-get update -q
fi

version_of() {
    apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}
key="emscripten-$(dpkg-query -W -f='${Version}' emscripten)"
for s in $sources; do key="$key-$s-$(version_of "$s")"; done
key="$key-gtest-$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo none)"
# The recipe is this script and emenv.sh less their comments.
recipe=$(grep -hv '^\s*#' "$0" "$here/emenv.sh" | sha256sum | cut -c1-12)
name=$(printf '%s' "$key-$recipe" | sha256sum | cut -c1-16)
prefix="$cache/deps/$name"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
echo "web: building the libraries for wasm into $prefix ($jobs jobs)" >&2
work="$cache/work/$name"
rm -rf "$cache/work" "$prefix"
mkdir -p "$work/src" "$prefix"
. "$here/emenv.sh"

cd "$work/src"
for s in $sources; do
    apt-get source -q "$s" >/dev/null
done
srcdir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# SDL2: video (WebGL), events, audio (web audio), timers; no threads on the web.
emcmake cmake -S "$(srcdir libsdl2)" -B "$work/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$work/sdl2.log" 2>&1 ||
    { tail -30 "$work/sdl2.log"; exit 1; }
cmake --build "$work/sdl2" -j "$jobs" >>"$work/sdl2.log" 2>&1 && cmake --install "$work/sdl2" >>"$work/sdl2.log" 2>&1 ||
    { tail -30 "$work/sdl2.log"; exit 1; }

# SDL2_mixer: the game's clips are WAV; every other decoder is off.
emcmake cmake -S "$(srcdir libsdl2-mixer)" -B "$work/mixer" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON >"$work/mixer.log" 2>&1 ||
    { tail -30 "$work/mixer.log"; exit 1; }
cmake --build "$work/mixer" -j "$jobs" >>"$work/mixer.log" 2>&1 && cmake --install "$work/mixer" >>"$work/mixer.log" 2>&1 ||
    { tail -30 "$work/mixer.log"; exit 1; }

# Bullet: the three libraries the game uses, single precision.
emcmake cmake -S "$(srcdir bullet)" -B "$work/bullet" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON >"$work/bullet.log" 2>&1 ||
    { tail -30 "$work/bullet.log"; exit 1; }
cmake --build "$work/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >>"$work/bullet.log" 2>&1 ||
    { tail -30 "$work/bullet.log"; exit 1; }
mkdir -p "$prefix/lib" "$prefix/include/bullet"
find "$work/bullet/src" -name '*.a' -exec cp {} "$prefix/lib/" \;
(cd "$(srcdir bullet)/src" && find . -name '*.h' | cpio -pdm --quiet "$prefix/include/bullet" 2>/dev/null ||
    find . -name '*.h' -exec sh -c 'mkdir -p "$0/$(dirname "$1")" && cp "$1" "$0/$1"' "$prefix/include/bullet" {} \;)

# SQLite: the single-file amalgamation is made from the full source (a native step),
# then compiled for wasm without threads or extension loading.
sq="$(srcdir sqlite3)"
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$sq/configure" >/dev/null 2>&1 && make sqlite3.c >"$work/sqlite.log" 2>&1) ||
    { tail -30 "$work/sqlite.log"; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$prefix/include/"

# GoogleTest, for the unit tests under node.
if [ -d /usr/src/googletest ]; then
    emcmake cmake -S /usr/src/googletest -B "$work/gtest" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_CXX_FLAGS=-fexceptions -Dgtest_disable_pthreads=ON >"$work/gtest.log" 2>&1 &&
        cmake --build "$work/gtest" -j "$jobs" >>"$work/gtest.log" 2>&1 && cmake --install "$work/gtest" >>"$work/gtest.log" 2>&1 ||
        { tail -30 "$work/gtest.log"; exit 1; }
fi

echo "$key recipe $recipe" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
