#!/bin/sh
# Installs the Debian packages listed in tools/packages.txt that are missing, or the
# packages named as arguments (the benchmark scripts' own). Safe to run again: it does
# nothing when everything is present.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
missing=""
if [ $# -eq 0 ]; then
    set -- $(grep -v '^\s*#' "$here/packages.txt" | grep -v '^\s*$')
fi
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
if [ -z "$missing" ]; then
    exit 0
fi
echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
