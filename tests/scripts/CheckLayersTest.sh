#!/usr/bin/env bash
# The layer rule, refused twice: scripts/check-layers fails on a copy of the tree given an include
# that goes where the library list does not allow, and the compiler, given a library's include
# roots, cannot even find a header of an area above it.
# usage: CheckLayersTest.sh SOURCE_DIR BUILD_DIR CXX
set -uo pipefail
source_dir=$1
build_dir=$2
cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A fresh copy of the tree with one line added to one file (or a new file); "" adds nothing.
fresh_tree() {
    local file=$1 line=$2
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp "$source_dir/CMakeLists.txt" "$work/tree/"
    cp -rL "$source_dir/src" "$work/tree/"
    if [ -n "$file" ]; then
        mkdir -p "$(dirname "$work/tree/src/$file")"
        printf '%s\n' "$line" >> "$work/tree/src/$file"
    fi
}

fresh_tree "" ""
if ! out=$("$source_dir/scripts/check-layers" --root "$work/tree" 2>&1); then
    fail "the tree as it is fails the check: $out"
fi

# file | added line | what the message must name
cases=(
    'engine/core/Log.cpp|#include "progress/ScoreManager.h"|engine/core/Log.cpp includes "progress/ScoreManager.h"'
    'engine/physics/Physics.cpp|#include "engine/render/Mesh.h"|engine_physics (engine/physics) does not use engine_render'
    'common/GameTypes.h|#include "game/GameManager.h"|common/GameTypes.h includes "game/GameManager.h"'
    'game/stairs/StairController.cpp|#include "game/player/PlayerController.h"|game_stairs (game/stairs) does not use game_player'
    'game/player/PlayerController.cpp|#include "game/GameManager.h"|game_player (game/player) does not use game_flow (game)'
    'stray/Stray.cpp|int stray;|stray/Stray.cpp: in no library'
    'audio/Sound.cpp|#include "nowhere/Thing.h"|includes "nowhere/Thing.h": in no library'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<< "$entry"
    fresh_tree "$file" "$line"
    if out=$("$source_dir/scripts/check-layers" --root "$work/tree" 2>&1); then
        fail "$file with '$line' passes the check"
    elif ! grep -qF "$expected" <<< "$out"; then
        fail "$file with '$line': the message does not say '$expected': $out"
    fi
done

# A library's include roots (its own and those of the libraries it uses): its own headers are
# found, those of an area above are not.
# library | the roots of what it uses | a header of its own | a header above it
compiles=(
    'engine_core|engine_math|engine/core/Ref.h|progress/ScoreManager.h'
    'game_stairs|game_common engine_core engine_math|game/stairs/EasyType.h|game/player/PlayerController.h'
    'game_player|game_stairs game_common engine_core engine_math|game/player/PlayerTrail.h|game/GameManager.h'
)
for entry in "${compiles[@]}"; do
    IFS='|' read -r library uses own above <<< "$entry"
    roots=(-I"$build_dir/include-roots/$library")
    for used in $uses; do
        roots+=(-I"$build_dir/include-roots/$used")
    done
    compile() { "$cxx" -std=c++20 -fsyntax-only -DGLM_FORCE_XYZW_ONLY "${roots[@]}" -x c++ - <<< "$1" 2>&1; }
    if ! out=$(compile "#include \"$own\""); then
        fail "$library: its own $own does not compile with its roots: $out"
    fi
    if out=$(compile "#include \"$above\""); then
        fail "$library: the compiler finds $above from its roots"
    elif ! grep -q "No such file" <<< "$out"; then
        fail "$library: the compiler refused $above for another reason: $out"
    fi
done

[ "$failures" -eq 0 ] && echo "check-layers and the include roots refuse every wrong-way include"
exit $((failures > 0))
