/*
 * Checks PerlinNoise by its properties rather than by recorded values: its range, the middle value
 * on whole-number points, smoothness inside and across cells, a period of 256 and an answer for
 * input that has no usable fraction. The function is called directly and the tests share no state.
 */
#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(PerlinNoise, StaysWithinZeroToOneAndUsesMostOfIt) {
    float least = 1.0f;
    float most = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The steps are not whole numbers, so samples land at many different places within
            // cells. x runs from -17 to about 17.4, covering both signs.
            const float value = PerlinNoise(i * 0.173f - 17.0f, j * 0.211f + 3.0f);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            least = std::min(least, value);
            most = std::max(most, value);
        }
    }
    // Guards against noise that keeps within its limits only by staying near the middle.
    EXPECT_LT(least, 0.2f);
    EXPECT_GT(most, 0.8f);
}

TEST(PerlinNoise, IsHalfOnWholeNumberPointsAndSmoothBetween) {
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, -7.0f), 0.5f);
    for (float x = 0.05f; x < 4.0f; x += 0.37f) {
        const float here = PerlinNoise(x, 1.3f);
        EXPECT_NEAR(PerlinNoise(x + 0.001f, 1.3f), here, 0.01f);
        // Asking again with the same input gives exactly the same value, so no state is carried
        // between calls.
        EXPECT_EQ(PerlinNoise(x, 1.3f), here);
    }
}

TEST(PerlinNoise, IsContinuousAcrossTheEdgesOfItsCells) {
    // Each cell blends its four corners on its own; where two cells meet they must agree.
    for (int edge = -3; edge <= 3; ++edge) {
        const float e = static_cast<float>(edge);
        for (float along = 0.1f; along < 3.0f; along += 0.45f) {
            // The two points lie 0.0002 apart on either side of the edge. A mismatch between cells
            // would show as a jump far above the tolerance.
            EXPECT_NEAR(PerlinNoise(e - 1e-4f, along), PerlinNoise(e + 1e-4f, along), 2e-3f)
                << "x edge " << edge << " at y " << along;
            EXPECT_NEAR(PerlinNoise(along, e - 1e-4f), PerlinNoise(along, e + 1e-4f), 2e-3f)
                << "y edge " << edge << " at x " << along;
        }
    }
}

TEST(PerlinNoise, RepeatsEvery256UnitsAndChangesWithinThem) {
    for (float x = -3.7f; x < 3.0f; x += 0.61f) {
        const float here = PerlinNoise(x, 0.45f);
        // Only nearly equal, because adding 256 costs a float some of the low bits of its
        // fraction.
        EXPECT_NEAR(PerlinNoise(x + 256.0f, 0.45f), here, 1e-4f) << x;
        EXPECT_NEAR(PerlinNoise(x, 0.45f - 256.0f), here, 1e-4f) << x;
    }
    // Not a pattern of one cell: neighbouring cells differ at the same place within them.
    int differing = 0;
    for (int cell = 0; cell < 16; ++cell) {
        differing += PerlinNoise(cell + 0.3f, 0.7f) != PerlinNoise(cell + 1.3f, 0.7f) ? 1 : 0;
    }
    // Two neighbours may happen to agree, so a few equal pairs out of 16 are allowed.
    EXPECT_GE(differing, 12);
}

TEST(PerlinNoise, CoordinatesWithoutAFractionGiveTheMiddleValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and the infinities have no fraction to blend with. 3e20 is finite, but floats of that
    // size are all whole numbers and far beyond any int, so converting it to a cell number must be
    // avoided.
    const float cases[][2] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {inf, 2.0f}, {-inf, -inf}, {3e20f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(PerlinNoise(c[0], c[1]), 0.5f) << c[0] << "," << c[1];
    }
}

}  // namespace
}  // namespace engine
