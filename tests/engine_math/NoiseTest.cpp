#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(PerlinNoise, StaysWithinZeroToOneAndUsesMostOfIt) {
    float least = 1.0f;
    float most = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float value = PerlinNoise(i * 0.173f - 17.0f, j * 0.211f + 3.0f);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            least = std::min(least, value);
            most = std::max(most, value);
        }
    }
    EXPECT_LT(least, 0.2f);
    EXPECT_GT(most, 0.8f);
}

TEST(PerlinNoise, IsHalfOnWholeNumberPointsAndSmoothBetween) {
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, -7.0f), 0.5f);
    for (float x = 0.05f; x < 4.0f; x += 0.37f) {
        const float here = PerlinNoise(x, 1.3f);
        EXPECT_NEAR(PerlinNoise(x + 0.001f, 1.3f), here, 0.01f);
        EXPECT_EQ(PerlinNoise(x, 1.3f), here);
    }
}

}  // namespace
}  // namespace engine
