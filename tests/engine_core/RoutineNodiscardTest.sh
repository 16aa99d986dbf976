#!/usr/bin/env bash
# A routine called without StartRoutine does nothing at all; the compiler (warnings are errors)
# refuses such a call, and takes a routine that is handed on.
# usage: RoutineNodiscardTest.sh BUILD_DIR CXX
set -uo pipefail
build_dir=$1
cxx=$2
compile() {
    "$cxx" -std=c++20 -fsyntax-only -Wall -Werror -I"$build_dir/include-roots/engine_core" \
        -x c++ - 2>&1 <<EOF_SOURCE
#include "engine/core/Routine.h"
engine::Routine Waiting() { co_await engine::NextFrame(); }
void Use(engine::Routine) {}
void Caller() { $1 }
EOF_SOURCE
}
status=0
if ! out=$(compile 'Use(Waiting());'); then
    echo "FAIL: a routine handed on does not compile: $out" >&2
    status=1
fi
if out=$(compile 'Waiting();'); then
    echo "FAIL: a routine called and dropped compiles" >&2
    status=1
elif ! grep -q "nodiscard\|ignoring return value" <<< "$out"; then
    echo "FAIL: the dropped routine was refused for another reason: $out" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "a dropped routine is refused, a routine handed on compiles"
exit "$status"
