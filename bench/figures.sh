#!/bin/sh
# The speed figures of stairhop on a software renderer: Mesa's llvmpipe through SDL's offscreen
# driver, pinned to two cores, 720x1280, the gameplay scene started at once.
#
#   bench/figures.sh [BUILD_DIR] [REFERENCE_SOURCE]
#
# BUILD_DIR (default build) holds a Release build of stairhop. REFERENCE_SOURCE (default
# ../shared/bench/refgl.c beside the repository) is the reference GL workload, built here with
# cc and run in turn with the game, so both meet the same machine load; quote the ratio.
# Prints one line per figure:
#   paced fps          frames per second with vsync and the 60 fps cap
#   uncapped fps       --uncapped (with --fixed-step, so every run draws the same frames)
#                      against the reference, and their ratio (run in turn); then against the
#                      reference with a fence per frame, bounded as the game is
#   peak memory        maximum resident size after 100 and after 600 frames
#   first frame        start to the first frame shown, with the sound cache warm and cold
#   instructions/frame headless simulation, callgrind, (3000 frames - 10 frames) / 2990, on
#                      the start screen and with the autopilot playing, inside World::Step
#                      and for the whole process
# Needs: taskset, /usr/bin/time, cc, pkg-config with sdl2 and epoxy, python3, valgrind.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
REF_SOURCE=${2:-$ROOT/../shared/bench/refgl.c}
GAME=$BUILD/stairhop
PAIRS=${PAIRS:-3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
PIN="taskset -c 0,1"

cc -O2 -o "$WORK/refgl" "$REF_SOURCE" $(pkg-config --cflags --libs sdl2 epoxy) -lm
# The reference never waits for a frame, and on the offscreen driver the swap of a pbuffer does
# not even flush: llvmpipe keeps binning frame after frame into one scene and draws each tile
# for many frames while it is in cache (1.5 GB after 600 frames). The game bounds what is queued
# with a fence per frame, as a game that shows its frames must; the same fence added to the
# reference measures the two like for like.
awk '{ print } /SDL_GL_SwapWindow\(w\);/ { n++; print "        { static GLsync prev; if (prev) { glClientWaitSync(prev, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000u); glDeleteSync(prev); } prev = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); }" }
    END { if (n != 1) exit 1 }' "$REF_SOURCE" >"$WORK/refgl_fenced.c" &&
    cc -O2 -o "$WORK/refgl_fenced" "$WORK/refgl_fenced.c" $(pkg-config --cflags --libs sdl2 epoxy) -lm ||
    rm -f "$WORK/refgl_fenced"
# The reference drawn at about the game's load: 42 draws, about 11.7k triangles.
REF_ARGS="42 11700"

# One game run; prints "fps first-frame-seconds".
game() {
    frames=$1
    shift
    rm -rf "$WORK/data"
    $PIN "$GAME" --autostart --frames "$frames" --seed 7 --data-dir "$WORK/data" \
        --report "$WORK/report.json" "$@" >/dev/null 2>&1
    python3 -c 'import json,sys; r=json.load(open(sys.argv[1]));
print("%.1f %.3f" % (r.get("framesPerSecond", 0), r["firstFrameSeconds"]))' "$WORK/report.json"
}

median() {
    sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
}

: >"$WORK/paced"
: >"$WORK/uncapped"
: >"$WORK/ref"
: >"$WORK/ratio"
: >"$WORK/fenced"
: >"$WORK/fenced_ratio"
i=0
while [ $i -lt "$PAIRS" ]; do
    game 600 | cut -d' ' -f1 >>"$WORK/paced"
    u=$(game 600 --uncapped --fixed-step | cut -d' ' -f1)
    r=$($PIN "$WORK/refgl" 600 $REF_ARGS | sed 's/.*fps //')
    echo "$u" >>"$WORK/uncapped"
    echo "$r" >>"$WORK/ref"
    python3 -c "print('%.2f' % ($u / $r))" >>"$WORK/ratio"
    if [ -x "$WORK/refgl_fenced" ]; then
        f=$($PIN "$WORK/refgl_fenced" 600 $REF_ARGS | sed 's/.*fps //')
        echo "$f" >>"$WORK/fenced"
        python3 -c "print('%.2f' % ($u / $f))" >>"$WORK/fenced_ratio"
    fi
    i=$((i + 1))
done
echo "paced fps            $(median <"$WORK/paced")   (runs: $(tr '\n' ' ' <"$WORK/paced"))"
echo "uncapped fps         $(median <"$WORK/uncapped") vs reference $(median <"$WORK/ref"), ratio $(median <"$WORK/ratio")   (ratios: $(tr '\n' ' ' <"$WORK/ratio"))"
if [ -s "$WORK/fenced" ]; then
    echo "uncapped fps         $(median <"$WORK/uncapped") vs reference with a fence per frame $(median <"$WORK/fenced"), ratio $(median <"$WORK/fenced_ratio")   (ratios: $(tr '\n' ' ' <"$WORK/fenced_ratio"))"
else
    echo "uncapped fps         the reference with a fence per frame did not build; left out"
fi

for frames in 100 600; do
    rm -rf "$WORK/data"
    /usr/bin/time -f %M -o "$WORK/rss" $PIN "$GAME" --autostart --frames $frames --seed 7 \
        --data-dir "$WORK/data" >/dev/null 2>&1
    echo "peak memory          $(($(cat "$WORK/rss") / 1024)) MB after $frames frames"
done

: >"$WORK/warm"
export XDG_CACHE_HOME="$WORK/cache"
game 1 >/dev/null
for i in 1 2 3 4 5; do game 1 | cut -d' ' -f2 >>"$WORK/warm"; done
rm -rf "$WORK/cache/stairhop"
cold=$(game 1 | cut -d' ' -f2)
echo "first frame          $(median <"$WORK/warm") s warm, $cold s cold"
# Mesa's shader cache cold too (the first start after an install or a driver update): each run
# on an empty cache folder of its own, the sound cache warm.
: >"$WORK/shaders-cold"
game 1 >/dev/null
for i in 1 2 3 4 5; do
    MESA_SHADER_CACHE_DIR="$WORK/shaders-$i" game 1 | cut -d' ' -f2 >>"$WORK/shaders-cold"
done
echo "first frame          $(median <"$WORK/shaders-cold") s with the shader cache cold"

if command -v valgrind >/dev/null; then
    # ir FRAMES [OPTION] [CALLGRIND OPTION]: instructions of a headless run, each on a fresh
    # data folder.
    ir() {
        rm -rf "$WORK/data"
        valgrind --tool=callgrind ${3:-} --callgrind-out-file="$WORK/cg.out" "$GAME" --headless \
            --frames "$1" --seed 7 --data-dir "$WORK/data" ${2:-} >/dev/null 2>&1
        sed -n 's/^summary: //p' "$WORK/cg.out"
    }
    # The simulated frame is what World::Step runs; the whole process adds the start-up threads
    # (whose share of the short run varies) and the thread that writes each lost run's picture.
    STEP="--toggle-collect=engine::World::Step(float)"
    # The start screen left alone, and the game played by the autopilot (which loses a run
    # and starts another within the 3000 frames).
    for mode in "" --autoplay; do
        what="start screen"
        [ -n "$mode" ] && what="played by the autopilot"
        step=$((($(ir 3000 "$mode" "$STEP") - $(ir 10 "$mode" "$STEP")) / 2990))
        whole=$((($(ir 3000 "$mode") - $(ir 10 "$mode")) / 2990))
        echo "instructions/frame   $step in World::Step, $whole whole process ($what)"
    done
fi
