// Death and revive: where a revived character starts again, with what, and the death that comes
// only once per run end.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "support/MiniGameplay.h"

namespace {

using game::GameState;
using game::PlayerState;
using game::StairPosition;
using testing_support::MiniGameplay;

constexpr int HOP_FRAMES = 33;  // frames of a hop of 32 points

bool BodyShown(MiniGameplay& game) {
    return game.player->gameObject().GetComponent<engine::MeshRenderer>()->enabled();
}

// Steps until the character has died; false when it has not within `limit` frames.
bool StepUntilDead(MiniGameplay& game, int limit) {
    for (int i = 0; i < limit && game.player->PlayerState() != PlayerState::Die; ++i) {
        game.world.Step();
    }
    return game.player->PlayerState() == PlayerState::Die;
}

TEST(PlayerRevive, AfterAFallItStartsAgainOnTheMiddleOfTheLastStairLandedOnAndFlashes) {
    MiniGameplay game;
    game.LayStairs(3);
    // The second hop is dragged off to the right and misses stair 2.
    game.input.script = [](engine::Input& input, int frame) {
        const glm::vec2 at{100.0f + 8.0f * static_cast<float>(frame), 400.0f};
        if (frame == HOP_FRAMES + 3) {
            input.PointerPress(at);
        } else if (frame > HOP_FRAMES + 3 && frame < 3 * HOP_FRAMES) {
            input.PointerMove(at);
        } else if (frame == 3 * HOP_FRAMES) {
            input.PointerRelease(at);
        }
    };
    game.Begin();
    ASSERT_TRUE(StepUntilDead(game, 3 * HOP_FRAMES));
    ASSERT_EQ(game.player->CurrentStairPos(), MiniGameplay::StairPosition(1));
    game.world.Step(3 * HOP_FRAMES);  // sunk and the key let go

    game.manager->SetContinueGame();
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Living);
    glm::vec3 stair1 = MiniGameplay::StairPosition(1);
    // The first point of the new hop is where the revive put the character.
    EXPECT_EQ(game.player->transform().Position(),
              glm::vec3(0.0f, stair1.y + MiniGameplay::STANDING_HEIGHT, stair1.z));
    EXPECT_EQ(game.player->PlayerLifes(), game.manager->LifesAfterRevived());
    EXPECT_TRUE(game.player->IsFlashing());
    EXPECT_TRUE(BodyShown(game));
    EXPECT_TRUE(game.trail->activeSelf());

    game.world.Step(HOP_FRAMES);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Living);
    EXPECT_EQ(game.player->CurrentStairPos(), MiniGameplay::StairPosition(2));
    EXPECT_EQ(game.player->Deaths(), 1);
}

TEST(PlayerRevive, AfterTheLastLifeOnAnObstacleItIsShownAgainAndImmuneWhileFlashing) {
    MiniGameplay game;
    std::vector<game::StairController*> stairs;
    for (int k = 1; k <= 6; ++k) {
        stairs.push_back(&game.LayStair(k));
    }
    game.PlaceObstacle(*stairs[0], StairPosition::CENTER);
    engine::GameObject& passed = game.PlaceObstacle(*stairs[1], StairPosition::CENTER);
    game.Begin();
    game.player->IncreasePlayerLifes(-2);
    ASSERT_EQ(game.player->PlayerLifes(), 1);
    ASSERT_TRUE(StepUntilDead(game, 2 * HOP_FRAMES));
    EXPECT_FALSE(BodyShown(game));
    EXPECT_FALSE(game.trail->activeSelf());
    game.world.Step(2 * HOP_FRAMES);  // the hidden hop ends; nothing follows it

    game.manager->SetContinueGame();
    EXPECT_TRUE(BodyShown(game));
    EXPECT_TRUE(game.trail->activeSelf());
    EXPECT_EQ(game.player->PlayerLifes(), 1);
    game.world.Step(2 * HOP_FRAMES);
    EXPECT_TRUE(passed.activeSelf()) << "passed through while flashing";
    EXPECT_EQ(game.player->PlayerLifes(), 1);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Living);
}

TEST(PlayerDeath, ALastLifeLostInMidHopOverNothingEndsTheRunOnce) {
    MiniGameplay game;
    // No stair to land on, and an obstacle hanging in the middle of the first hop's arc.
    glm::vec3 step = MiniGameplay::STAIR_STEP;
    float top = MiniGameplay::STANDING_HEIGHT + 0.5f * step.y + 0.5f * game.player->bouncingHeight;
    game.manager->CreateObstacle(glm::vec3(0.0f, top - 0.4f, 0.5f * step.z),
                                 game.firstStair->transform());
    game.Begin();
    game.player->IncreasePlayerLifes(-2);
    game.world.Step(HOP_FRAMES / 2 + 2);
    ASSERT_EQ(game.player->PlayerState(), PlayerState::Die) << "hit at the top of the arc";
    game.world.Step(2 * HOP_FRAMES);
    EXPECT_EQ(game.player->Deaths(), 1);
    EXPECT_EQ(game.manager->GameState(), GameState::GameOver);
}

}  // namespace
