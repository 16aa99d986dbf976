/*
 * Checks the mixing, clamping and stepping helpers for numbers, vectors and colours against exact
 * values: the plain forms hold their fraction to 0 to 1, while the Unclamped forms go on past the
 * ends.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace engine {
namespace {

TEST(MathUtil, LerpClampsItsFractionAndLerpUnclampedDoesNot) {
    EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
    EXPECT_EQ(Lerp(glm::vec3(0.0f), glm::vec3(2.0f, 4.0f, -6.0f), 2.0f),
              glm::vec3(2.0f, 4.0f, -6.0f));
    EXPECT_EQ(LerpUnclamped(glm::vec3(0.0f), glm::vec3(1.0f), -1.0f), glm::vec3(-1.0f));
}

TEST(MathUtil, ClampInverseLerpAndMoveTowards) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
    // Reversed ends work too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_EQ(InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    // Equal ends would divide by zero; the answer is defined as 0.
    EXPECT_EQ(InverseLerp(4.0f, 4.0f, 9.0f), 0.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // A full step of 3 would reach 12, so the result stops on the target.
    EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(Color, DefaultsToOpaqueWhiteAndReadsHex) {
    EXPECT_EQ(Color{}, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    // The bytes read red, green, blue, alpha from the top, so 0x80 at the low end is an alpha of
    // 128 / 255.
    EXPECT_EQ(Color::FromHex(0xFF000080u), (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(Color::FromHex(0x00FF00FFu), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST(Color, LerpMixesEveryChannelAndClamps) {
    const Color black{0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Lerp(black, Color{}, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Lerp(black, Color{}, 2.0f), Color{});
    EXPECT_EQ(LerpUnclamped(black, Color{}, 2.0f), (Color{2.0f, 2.0f, 2.0f, 2.0f}));
}

}  // namespace
}  // namespace engine
