# Sourced by the web scripts: Debian's emscripten with a configuration of our own.
# Debian's configuration freezes emscripten's library cache (read-only, in /usr); ours
# points the cache at a writable copy under the web cache folder, so that any system
# library variant Debian did not prebuild can be built there once.
# Needs $cache (the web cache folder).
emroot=/usr/share/emscripten
mkdir -p "$cache"
if [ ! -f "$cache/emcache/.seeded" ]; then
    rm -rf "$cache/emcache"
    cp -r "$emroot/cache" "$cache/emcache"
    touch "$cache/emcache/.seeded"
fi
sed -e 's/^FROZEN_CACHE.*/FROZEN_CACHE = False/' "$emroot/.emscripten" >"$cache/emscripten.config"
printf "\nCACHE = '%s'\n" "$cache/emcache" >>"$cache/emscripten.config"
export EM_CONFIG="$cache/emscripten.config"
# emcc's optimiser needs acorn, which Debian installs for its own node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
