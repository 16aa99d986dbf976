// The thirteen easing curves at sample points, and the choice by LerpType.
#include <gtest/gtest.h>

#include <cmath>

#include "game/stairs/EasyType.h"

namespace {

using game::EasyType;
using game::LerpType;

// Reference values for the curves, written out separately so that the test does not compare the
// code with itself. Since u is negative before the end, odd powers are added to 1 and even ones
// subtracted. The in-out factors 2, 4, 8 and 16 make both halves give 0.5 at the split, as in 16 *
// 0.5^5 = 0.5.
float Closed(LerpType curve, float t) {
    float u = t - 1.0f;
    bool firstHalf = t < 0.5f;
    switch (curve) {
        case LerpType::Liner:
            return t;
        case LerpType::EaseInQuad:
            return t * t;
        case LerpType::EaseOutQuad:
            return 2 * t - t * t;
        case LerpType::EaseInOutQuad:
            return firstHalf ? 2 * t * t : 1 - 2 * u * u;
        case LerpType::EaseInCubic:
            return t * t * t;
        case LerpType::EaseOutCubic:
            return 1 + u * u * u;
        case LerpType::EaseInOutCubic:
            return firstHalf ? 4 * t * t * t : 1 + 4 * u * u * u;
        case LerpType::EaseInQuart:
            return std::pow(t, 4.0f);
        case LerpType::EaseOutQuart:
            return 1 - std::pow(u, 4.0f);
        case LerpType::EaseInOutQuart:
            return firstHalf ? 8 * std::pow(t, 4.0f) : 1 - 8 * std::pow(u, 4.0f);
        case LerpType::EaseInQuint:
            return std::pow(t, 5.0f);
        case LerpType::EaseOutQuint:
            return 1 + std::pow(u, 5.0f);
        case LerpType::EaseInOutQuint:
            return firstHalf ? 16 * std::pow(t, 5.0f) : 1 + 16 * std::pow(u, 5.0f);
    }
    // Reached only by a value that names no curve; NaN then fails any EXPECT_NEAR.
    return NAN;
}

TEST(EasyType, EveryCurveMatchesItsClosedFormAtTheSamplePoints) {
    // The samples -0.5 and 1.2 lie outside the 0 to 1 range, so a clamped curve would show up
    // here.
    const float samples[] = {-0.5f, 0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f, 1.2f};
    // Relies on the enum values running without gaps from 0 to EaseInOutQuint; a curve added after
    // that one would not be covered.
    for (int i = 0; i <= static_cast<int>(LerpType::EaseInOutQuint); ++i) {
        auto curve = static_cast<LerpType>(i);
        for (float t : samples) {
            EXPECT_NEAR(EasyType::MatchedLerpType(curve, t), Closed(curve, t), 1e-5f)
                << "curve " << i << " at " << t;
        }
        // The ends are compared exactly, without the tolerance used above.
        EXPECT_EQ(EasyType::MatchedLerpType(curve, 0.0f), 0.0f) << "curve " << i;
        EXPECT_EQ(EasyType::MatchedLerpType(curve, 1.0f), 1.0f) << "curve " << i;
    }
}

TEST(EasyType, CurvesThatTurnBackAfterOneAreNotClamped) {
    EXPECT_FLOAT_EQ(EasyType::EaseInOutQuad(0.5f), 0.5f);
    // Past 1 the curve comes back down: 1 - 2 * 0.1² = 0.98.
    EXPECT_NEAR(EasyType::EaseInOutQuad(1.1f), 0.98f, 1e-6f);
    EXPECT_NEAR(EasyType::EaseOutQuad(1.1f), 0.99f, 1e-6f);
    EXPECT_NEAR(EasyType::EaseOutQuad(1.2f), 0.96f, 1e-6f);
    EXPECT_LT(EasyType::EaseOutQuart(1.2f), 1.0f);
    EXPECT_LT(EasyType::EaseInOutQuart(1.2f), 1.0f);
}

TEST(EasyType, LinerAndUnknownValuesGiveTUnchanged) {
    // 13 is one past the last of the thirteen curves.
    for (int value : {0, 13, -1, 100}) {
        EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(value), 0.37f), 0.37f) << value;
    }
}

TEST(EasyType, TheSplitAtOneHalfTakesTheSecondFormula) {
    // Both halves meet at 0.5; the second formula's own value there is what is returned.
    EXPECT_FLOAT_EQ(EasyType::EaseInOutCubic(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EasyType::EaseInOutQuart(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EasyType::EaseInOutQuint(0.5f), 0.5f);
    // Just below the split the first formula applies: 4 * 0.4999³ is about 0.4997.
    EXPECT_LT(EasyType::EaseInOutCubic(0.4999f), 0.5f);
}

}  // namespace
