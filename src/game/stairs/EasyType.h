#pragma once
// EasyType: the thirteen easing curves of a swinging stair's legs. Each maps the elapsed
// fraction t of a leg to the travelled fraction. None clamps its input or its result, so the
// curves that turn back after 1 give values below 1 there; the caller clamps.
//
// The piecewise curves switch to their second half at t >= 0.5. All arithmetic is in single
// precision, in the order written in EasyType.cpp, so results are the same on every machine.
#include "common/GameTypes.h"

namespace game {

class EasyType {
public:
    [[nodiscard]] static float Liner(float t);
    [[nodiscard]] static float EaseInQuad(float t);
    [[nodiscard]] static float EaseOutQuad(float t);
    [[nodiscard]] static float EaseInOutQuad(float t);
    [[nodiscard]] static float EaseInCubic(float t);
    [[nodiscard]] static float EaseOutCubic(float t);
    [[nodiscard]] static float EaseInOutCubic(float t);
    [[nodiscard]] static float EaseInQuart(float t);
    [[nodiscard]] static float EaseOutQuart(float t);
    [[nodiscard]] static float EaseInOutQuart(float t);
    [[nodiscard]] static float EaseInQuint(float t);
    [[nodiscard]] static float EaseOutQuint(float t);
    [[nodiscard]] static float EaseInOutQuint(float t);

    // The curve named by lerpType at t; Liner and any value outside the enumeration give t.
    [[nodiscard]] static float MatchedLerpType(LerpType lerpType, float t);
};

}  // namespace game
