// The sideways swing of a stair: legs, their timing, the odds of swinging at all, and values
// that would give legs of no duration.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/GameplaySceneFixture.h"

namespace {

using game::ItemType;
using game::LerpType;
using game::StairController;
using testing_support::GameplayScene;

struct SwingTest : ::testing::Test {
    void SetUp() override { scene.Start(); }

    // A stair laid empty at world x, swinging with these values; its x after each frame.
    std::vector<float> Swing(float x, float frequency, float left, float right, float speed,
                             LerpType curve, int frames) {
        StairController& stair = scene.SpareStair({x, 0.0f, 40.0f});
        stair.CreateObjects(0, false, ItemType::Bonus_Score);
        stair.Move(frequency, left, right, speed, curve);
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            scene.world.Step();
            xs.push_back(stair.transform().Position().x);
        }
        return xs;
    }

    GameplayScene scene;
};

// First frame after `from` at which x stands within a hair of `target`.
int FirstFrameAt(const std::vector<float>& xs, float target, int from = 0) {
    for (int i = from; i < static_cast<int>(xs.size()); ++i) {
        if (std::fabs(xs[i] - target) < 1e-4f) {
            return i;
        }
    }
    return -1;
}

TEST_F(SwingTest, GoesToALimitInItsTimeThenCrossesInOneSecondPerLeg) {
    // From x 0 with limits -2 and 2 at speed 4: 0.5 s to a limit, then 1 s per leg.
    std::vector<float> xs = Swing(0.0f, 1.0f, -2.0f, 2.0f, 4.0f, LerpType::Liner, 200);
    float first = xs[40] > 0.0f ? 2.0f : -2.0f;
    int reached = FirstFrameAt(xs, first);
    // One frame waits for the (empty) population, then 30 frames of 1/60 s.
    EXPECT_NEAR(reached, 30, 1);
    int crossed = FirstFrameAt(xs, -first, reached);
    EXPECT_NEAR(crossed - reached, 60, 1);
    int back = FirstFrameAt(xs, first, crossed);
    EXPECT_NEAR(back - crossed, 60, 1);
    for (float x : xs) {
        EXPECT_GE(x, -2.0f);
        EXPECT_LE(x, 2.0f);
    }
}

TEST_F(SwingTest, AnEaseInLegStartsSlowlyInBothDirections) {
    std::vector<float> xs = Swing(0.0f, 1.0f, -2.0f, 2.0f, 4.0f, LerpType::EaseInCubic, 200);
    float first = xs[40] > 0.0f ? 2.0f : -2.0f;
    int reached = FirstFrameAt(xs, first);
    ASSERT_GT(reached, 0);
    // A tenth into the way back it has covered only a thousandth of the way: (0.1)^3.
    float moved = std::fabs(xs[reached + 6] - first);
    EXPECT_LT(moved, 0.01f);
    EXPECT_GT(moved, 0.0f);
}

TEST_F(SwingTest, AStairThatDrawsAboveItsFrequencyNeverMoves) {
    std::vector<float> xs = Swing(0.5f, 0.0f, -2.0f, 2.0f, 4.0f, LerpType::Liner, 120);
    for (float x : xs) {
        ASSERT_EQ(x, 0.5f);
    }
}

TEST_F(SwingTest, AStairBeyondItsFirstLimitSwingsTowardTheOtherAtOnce) {
    // Either way it heads left from x 3 in the first free frame and reaches -2 after 1.25 s.
    std::vector<float> xs = Swing(3.0f, 1.0f, -2.0f, 2.0f, 4.0f, LerpType::Liner, 120);
    EXPECT_LT(xs[1], 3.0f);
    EXPECT_NEAR(FirstFrameAt(xs, -2.0f), 75, 1);
}

// Legs far shorter than a frame end on a curve value past 1 that turns back to 0: the stair
// stays at a leg's start, and a cycle can begin standing on its far limit with no length.
// The frame must still end, and the stair stays within its limits.
TEST_F(SwingTest, LegsShorterThanAFrameWithACurveTurningBackStillLetTheFrameEnd) {
    for (LerpType curve : {LerpType::EaseOutQuad, LerpType::EaseInOutQuad}) {
        std::vector<float> xs = Swing(0.0f, 1.0f, -1.0f, 1.0f, 600.0f, curve, 30);
        for (float x : xs) {
            ASSERT_GE(x, -1.0f);
            ASSERT_LE(x, 1.0f);
        }
    }
}

TEST_F(SwingTest, LimitsOutOfOrderOrASpeedNotAboveZeroDoNotSwing) {
    struct Bad {
        float left, right, speed;
    };
    const Bad cases[] = {{2.0f, -2.0f, 4.0f},
                         {1.0f, 1.0f, 4.0f},
                         {-2.0f, 2.0f, 0.0f},
                         {-2.0f, 2.0f, -3.0f},
                         {-2.0f, 2.0f, NAN}};
    for (const Bad& c : cases) {
        std::vector<float> xs = Swing(0.25f, 1.0f, c.left, c.right, c.speed, LerpType::Liner, 30);
        for (float x : xs) {
            ASSERT_EQ(x, 0.25f) << c.left << " " << c.right << " " << c.speed;
        }
    }
}

}  // namespace
