#!/bin/sh
# Runs the game's benchmark race and two peer racers (Extreme Tux Racer and
# SuperTuxKart) side by side under Xvfb at 720x1280 on llvmpipe, interleaved
# over ROUNDS rounds, at all llvmpipe threads and at two, timing every frame
# at the buffer swap, then prints the figures (frames.py).
#
#   bench/peers/run.sh [ROUNDS]      (default 3; logs in $PEERS_OUT or a temp folder)
#
# Extreme Tux Racer cannot start a race from its command line: the script
# drives its menu with xdotool (Enter, Practice, Race) and holds the Up key.
# It reads .etr/options.txt from the home folder of the user it runs as
# (not $HOME); the script backs that file up, writes its own (uncapped frame
# rate, sound off) and puts the original back afterwards.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rounds=${1:-3}
game=${GAME_BIN:-$root/build/release/app/downhill}
peer_seconds=${PEER_SECONDS:-25}

# Debian packages: the peers and what drives them.
"$root/tools/setup.sh" extremetuxracer supertuxkart xvfb xdotool
if [ ! -x "$game" ]; then
    echo "peers: $game is missing; build it with ./tools/run.sh --help or a cmake Release build" >&2
    exit 1
fi

work=$(mktemp -d)
out=${PEERS_OUT:-$work/logs}
mkdir -p "$out"
cc -shared -fPIC -O2 -o "$work/SwapTimer.so" "$here/SwapTimer.c" -ldl

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!

etr_home=$(getent passwd "$(id -un)" | cut -d: -f6)/.etr
mkdir -p "$etr_home"
etr_backup=""
if [ -f "$etr_home/options.txt" ]; then
    etr_backup="$work/etr-options.txt"
    cp "$etr_home/options.txt" "$etr_backup"
fi
cleanup() {
    kill "$xvfb_pid" 2>/dev/null || true
    if [ -n "$etr_backup" ]; then cp "$etr_backup" "$etr_home/options.txt"; else rm -f "$etr_home/options.txt"; fi
    [ -n "${PEERS_OUT:-}" ] || echo "peers: logs kept in $out"
}
trap cleanup EXIT INT TERM
printf '[fullscreen] 1\n[res_type] 0\n[framerate] 0\n[sound_volume] 0\n[music_volume] 0\n' >"$etr_home/options.txt"

# SuperTuxKart: its own home with the lowest graphics settings and no frame cap.
stk_home=$work/stk-home
stk_config=$stk_home/.config/supertuxkart/config-0.10/config.xml
stk_args="-s 720x1280 -w --no-start-screen --track=lighthouse --numkarts=4 --laps=1 --profile-time=$peer_seconds"
lowest_stk() {
    sed -i -e 's/max_fps="[0-9]*"/max_fps="1000"/' \
        -e 's/swap-interval="[0-9]"/swap-interval="0"/' \
        -e 's/enable_dynamic_lights="true"/enable_dynamic_lights="false"/' \
        -e 's/light_scatter="true"/light_scatter="false"/' \
        -e 's/particles-effecs="[0-9]"/particles-effecs="0"/' \
        -e 's/animated-characters="true"/animated-characters="false"/' \
        -e 's/geometry_level="[0-9]"/geometry_level="2"/' \
        -e 's/anisotropic="[0-9]*"/anisotropic="0"/' \
        -e 's/enable_high_definition_textures="[0-9]"/enable_high_definition_textures="0"/' \
        -e 's/shadows_resolution="[0-9]*"/shadows_resolution="0"/' \
        -e 's/enable_glow="true"/enable_glow="false"/' \
        -e 's/enable_bloom="true"/enable_bloom="false"/' "$stk_config"
}
export DISPLAY="$display" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
sleep 1
if [ ! -f "$stk_config" ]; then
    echo "peers: first SuperTuxKart run (writes its config and texture cache; not measured)"
    HOME=$stk_home timeout -s KILL 120 /usr/games/supertuxkart $stk_args >/dev/null 2>&1 || true
fi
lowest_stk

timed() { # LOG COMMAND... : runs COMMAND with the swap timer writing to LOG
    log=$1; shift
    env SWAP_TIMES="$log" LD_PRELOAD="$work/SwapTimer.so" "$@"
}

run_etr() { # LOG
    # env execs the racer, so $! is the racer itself: killing a backgrounded shell
    # function would leave the racer running into the next measurements.
    env SWAP_TIMES="$1" LD_PRELOAD="$work/SwapTimer.so" /usr/games/etr >/dev/null 2>&1 &
    pid=$!
    sleep 3; xdotool key Return          # player: Enter
    sleep 1.5; xdotool key Down; sleep 0.3; xdotool key Return   # Practice
    sleep 1.5; xdotool key Return        # Race!
    sleep 2; xdotool keydown Up
    sleep "$peer_seconds"
    xdotool keyup Up
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

for round in $(seq 1 "$rounds"); do
    for threads in all 2; do
        if [ "$threads" = all ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=2; fi
        echo "peers: round $round, threads $threads: $(uptime)"
        timed "$out/game-$threads-$round.txt" "$game" --bench --size 720x1280 >"$out/game-$threads-$round.json" 2>/dev/null || true
        run_etr "$out/etr-$threads-$round.txt"
        HOME=$stk_home timed "$out/stk-$threads-$round.txt" timeout -s KILL $((peer_seconds + 120)) \
            /usr/games/supertuxkart $stk_args >/dev/null 2>&1 || true
    done
done
unset LP_NUM_THREADS
python3 "$here/frames.py" "$out" --window "${PEERS_WINDOW:-8}"
echo "load after the run: $(uptime)"
