#!/bin/sh
# The browser test: builds the web site (tools/web.sh --build-only), serves it on a free
# local port and plays it in Debian's headless Chromium as a phone (browser-test.mjs).
# Screenshots, the page's console and the figures go to GAME_WEB_TEST_DIR
# (default build/web-test).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${GAME_WEB_TEST_DIR:-$root/build/web-test}
cache=${GAME_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/downhill-web}
"$root/tools/web.sh" --build-only "$out/site"

# The driver at the versions of the lock file; it never downloads a browser of its own.
cd "$root/tests/web"
export PUPPETEER_SKIP_DOWNLOAD=1
if ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
    npm ci --no-audit --no-fund --cache "$cache/npm" >/dev/null
    cp package-lock.json node_modules/.installed-lock.json
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$root/tools/web/serve.py" "$out/site" 127.0.0.1 "$port" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT INT TERM
i=0
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 100 ] || { echo "web test: the server did not start" >&2; exit 1; }
    sleep 0.1
done
node browser-test.mjs "http://127.0.0.1:$port/" "$out"
