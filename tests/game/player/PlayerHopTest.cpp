// The hop: its arc, its length in frames, the tumble, hop speed by score and crazy mode.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "support/MiniGameplay.h"

namespace {

using game::PlayerState;
using testing_support::MiniGameplay;

// Frames until the character begins its next hop.
int FramesToNextHop(MiniGameplay& game) {
    int start = game.player->Hops();
    int frames = 0;
    while (game.player->Hops() == start && frames < 1000) {
        game.world.Step();
        ++frames;
    }
    return frames;
}

float TurnDegrees(glm::quat from, glm::quat to) {
    return glm::degrees(glm::angle(glm::normalize(to * glm::inverse(from))));
}

struct HopCase {
    int score;
    int points;
};

TEST(PlayerHop, AHopLastsItsPointsPlusOneFramesAndTurnsHalfATurn) {
    for (HopCase c : {HopCase{0, 32}, HopCase{1400, 18}}) {
        MiniGameplay game;
        game.LayStairs(4);
        game.Begin();
        game.score->AddScore(c.score);
        // The first hop took its length before the score was known.
        FramesToNextHop(game);
        ASSERT_EQ(game.player->MovingPoints(), c.points) << "score " << c.score;

        glm::quat hopStart = game.player->transform().Rotation();
        glm::quat before = hopStart;
        game.world.Step();
        EXPECT_NEAR(TurnDegrees(before, game.player->transform().Rotation()),
                    180.0f / static_cast<float>(c.points + 1), 1e-3f)
            << "score " << c.score;
        EXPECT_EQ(FramesToNextHop(game) + 1, c.points + 1) << "score " << c.score;
        // Half a turn about the world right axis: the top now points down, the face forward.
        glm::quat turn = game.player->transform().Rotation() * glm::inverse(hopStart);
        glm::vec3 up = turn * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(up.y, -1.0f, 1e-3f) << "score " << c.score;
        EXPECT_NEAR(TurnDegrees(hopStart, game.player->transform().Rotation()), 180.0f, 0.05f);
    }
}

TEST(PlayerHop, TheTumbleTipsTheTopForward) {
    MiniGameplay game;
    game.LayStairs(2);
    game.Begin();
    game.world.Step(8);
    glm::vec3 up = game.player->transform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_GT(up.z, 0.1f);
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
}

TEST(PlayerHop, TheArcRisesByTheBouncingHeightAndEndsOneStairUpAndForward) {
    MiniGameplay game;
    game.LayStairs(2);
    glm::vec3 start = game.player->transform().Position();
    game.Begin();
    glm::vec3 target = start + MiniGameplay::STAIR_STEP;
    glm::vec3 middle = (start + target) * 0.5f + glm::vec3(0.0f, game.player->bouncingHeight, 0.0f);
    game.world.Step(16);
    // Halfway along: a quarter of each end and half the control point.
    EXPECT_NEAR(game.player->transform().Position().y,
                0.25f * start.y + 0.5f * middle.y + 0.25f * target.y, 1e-4f);
    game.world.Step(16);
    glm::vec3 end = game.player->transform().Position();
    EXPECT_EQ(end.z, target.z);
    EXPECT_EQ(end.y, target.y);
}

TEST(PlayerHop, BezierPointIgnoresFromAndStartsAtTheCharacter) {
    MiniGameplay game;
    game.world.Step();
    glm::vec3 c = game.player->transform().Position();
    glm::vec3 middle(0.0f, 6.0f, 1.0f);
    glm::vec3 to(0.0f, 0.5f, 2.0f);
    glm::vec3 farAway(100.0f);
    EXPECT_EQ(game.player->CalculateQuadraticBezierPoint(0.0f, farAway, middle, to), c);
    EXPECT_EQ(game.player->CalculateQuadraticBezierPoint(1.0f, farAway, middle, to), to);
    glm::vec3 half = game.player->CalculateQuadraticBezierPoint(0.5f, farAway, middle, to);
    EXPECT_EQ(half, 0.25f * c + 0.5f * middle + 0.25f * to);
}

TEST(PlayerHop, NoMovingPointsGiveAOneFrameHopInPlaceWithAHalfTurn) {
    MiniGameplay game;
    game.player->maxMovingPoints = 0;
    game.player->minMovingPoints = 0;
    glm::vec3 start = game.player->transform().Position();
    game.Begin();
    glm::quat before = game.player->transform().Rotation();
    EXPECT_EQ(FramesToNextHop(game), 1);
    EXPECT_EQ(game.player->transform().Position(), start);
    EXPECT_NEAR(TurnDegrees(before, game.player->transform().Rotation()), 180.0f, 0.05f);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Living);
}

TEST(PlayerHop, MovingPointsFollowTheScore) {
    struct Case {
        int score;
        int points;
    };
    for (Case c : {Case{0, 32}, Case{199, 32}, Case{200, 30}, Case{399, 30}, Case{400, 28},
                   Case{1399, 20}, Case{1400, 18}, Case{5000, 18}}) {
        MiniGameplay game;
        game.LayStairs(2);
        game.Begin();
        // The first hop's point has been paid; then the score is set for the check.
        game.world.Step();
        game.score->Reset();
        game.score->AddScore(c.score);
        game.world.Step();
        EXPECT_EQ(game.player->MovingPoints(), c.points) << "score " << c.score;
    }
}

TEST(PlayerHop, AZeroScoreStepKeepsTheLongestHop) {
    MiniGameplay game;
    game.player->scoreToDecreaseMovingPoints = 0;
    game.LayStairs(2);
    game.Begin();
    game.score->AddScore(5000);
    game.world.Step();
    EXPECT_EQ(game.player->MovingPoints(), 32);
}

TEST(PlayerCrazyMode, SetsTheFewestPointsForItsTimeThenRestoresTheSavedValue) {
    MiniGameplay game;
    game.LayStairs(20);
    game.Begin();
    game.score->AddScore(200);
    game.world.Step();
    ASSERT_EQ(game.player->MovingPoints(), 30);

    game.player->MinimumMovingPoints();
    EXPECT_TRUE(game.player->IsOnCrazyMode());
    EXPECT_EQ(game.player->MovingPoints(), 18);
    // The score moves on meanwhile; crazy mode keeps its value regardless.
    game.score->AddScore(200);
    game.world.Step(150);
    // A second box during the mode neither extends nor restarts it.
    game.player->MinimumMovingPoints();
    game.world.Step(147);
    EXPECT_TRUE(game.player->IsOnCrazyMode()) << "on for 4.95 s";
    EXPECT_EQ(game.player->MovingPoints(), 18);

    // Five seconds of 1/60 s frames, give or take the rounding of the summed steps.
    int frames = 0;
    while (game.player->IsOnCrazyMode() && frames < 10) {
        game.world.Step();
        ++frames;
    }
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    EXPECT_EQ(game.player->MovingPoints(), 30) << "the saved value comes back first";
    game.world.Step();
    EXPECT_EQ(game.player->MovingPoints(), 28) << "then the score decides again";
}

TEST(PlayerCrazyMode, EndsEarlyWithTheSavedValueWhenTheCharacterDies) {
    MiniGameplay game;
    // No stairs: the first hop misses.
    game.Begin();
    game.player->MinimumMovingPoints();
    game.world.Step(40);
    ASSERT_EQ(game.player->PlayerState(), PlayerState::Die);
    EXPECT_FALSE(game.player->IsOnCrazyMode());
    EXPECT_EQ(game.player->MovingPoints(), 32);
}

}  // namespace
