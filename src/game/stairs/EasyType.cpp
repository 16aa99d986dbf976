/*
 * Computes easing curves as plain polynomials and picks one by enumeration value. The ease-out
 * forms are written around u = t - 1, which is zero at the end of the leg, so they reach exactly 1
 * there. The in-out forms join two polynomials that both give 0.5 at t = 0.5.
 */
#include "game/stairs/EasyType.h"

namespace game {

float EasyType::Liner(float t) {
    return t;
}

float EasyType::EaseInQuad(float t) {
    return t * t;
}

float EasyType::EaseOutQuad(float t) {
    // Turns back after t = 1: at 1.5 it gives 0.5 * 1.5 = 0.75.
    return (2.0f - t) * t;
}

float EasyType::EaseInOutQuad(float t) {
    if (t < 0.5f) {
        return (t + t) * t;
    }
    return (4.0f - (t + t)) * t - 1.0f;
}

float EasyType::EaseInCubic(float t) {
    return (t * t) * t;
}

float EasyType::EaseOutCubic(float t) {
    float u = t - 1.0f;
    return u * (u * u) + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
    if (t < 0.5f) {
        return ((4.0f * t) * t) * t;
    }
    float u = t - 1.0f;
    // w is 2u, so the result is 4u^3 + 1: at t = 0.75, u = -0.25 and w = -0.5, giving 0.9375.
    float w = (t + t) - 2.0f;
    return w * (u * w) + 1.0f;
}

float EasyType::EaseInQuart(float t) {
    return ((t * t) * t) * t;
}

float EasyType::EaseOutQuart(float t) {
    float u = t - 1.0f;
    // The even power makes this curve fall again past t = 1, whereas the cubic and quintic
    // ease-outs keep rising.
    return 1.0f - u * (u * (u * u));
}

float EasyType::EaseInOutQuart(float t) {
    if (t < 0.5f) {
        return (((8.0f * t) * t) * t) * t;
    }
    float u = t - 1.0f;
    // The factor is negative because u^4 is positive: at t = 0.75 the result is 1 - 8 * 0.00390625
    // = 0.96875.
    return u * (u * (u * (u * -8.0f))) + 1.0f;
}

float EasyType::EaseInQuint(float t) {
    return (((t * t) * t) * t) * t;
}

float EasyType::EaseOutQuint(float t) {
    float u = t - 1.0f;
    return u * (u * (u * (u * u))) + 1.0f;
}

float EasyType::EaseInOutQuint(float t) {
    if (t < 0.5f) {
        return ((((16.0f * t) * t) * t) * t) * t;
    }
    float u = t - 1.0f;
    return u * (u * (u * (u * (u * 16.0f)))) + 1.0f;
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
    switch (lerpType) {
        case LerpType::Liner:
            return Liner(t);
        case LerpType::EaseInQuad:
            return EaseInQuad(t);
        case LerpType::EaseOutQuad:
            return EaseOutQuad(t);
        case LerpType::EaseInOutQuad:
            return EaseInOutQuad(t);
        case LerpType::EaseInCubic:
            return EaseInCubic(t);
        case LerpType::EaseOutCubic:
            return EaseOutCubic(t);
        case LerpType::EaseInOutCubic:
            return EaseInOutCubic(t);
        case LerpType::EaseInQuart:
            return EaseInQuart(t);
        case LerpType::EaseOutQuart:
            return EaseOutQuart(t);
        case LerpType::EaseInOutQuart:
            return EaseInOutQuart(t);
        case LerpType::EaseInQuint:
            return EaseInQuint(t);
        case LerpType::EaseOutQuint:
            return EaseOutQuint(t);
        case LerpType::EaseInOutQuint:
            return EaseInOutQuint(t);
    }
    // Reached only by a value that matches no case, which then moves linearly.
    return t;
}

}  // namespace game
