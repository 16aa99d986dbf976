// Steering by drag and by the arrow keys, the landing test and the fall.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/math/Smoothing.h"
#include "engine/render/RenderWorld.h"
#include "support/MiniGameplay.h"

namespace {

using game::GameState;
using game::PlayerState;
using testing_support::MiniGameplay;

float ScreenWidth(MiniGameplay& game) {
    return static_cast<float>(game.world->Service<engine::RenderWorld>().ScreenSize().x);
}

// Holds the pointer from frame `from` on, moving `perFrame` of the screen width each frame.
void Drag(MiniGameplay& game, float perFrame, int from = 1) {
    float width = ScreenWidth(game);
    game.input.script = [=](engine::Input& input, int frame) {
        if (frame < from) {
            return;
        }
        float x = (0.3f + perFrame * static_cast<float>(frame - from)) * width;
        if (frame == from) {
            input.PointerPress({x, 400.0f});
        } else {
            input.PointerMove({x, 400.0f});
        }
    };
}

// Where a drag of `perFrame` of the screen width each frame, pressed in frame 2, has taken the
// character after `frames` frames.
float DraggedTo(float perFrame, int frames) {
    MiniGameplay game;
    game.LayStairs(2);
    Drag(game, perFrame, 2);
    game.Begin();
    game.world.Step(frames);
    return game.player->transform().Position().x;
}

TEST(PlayerSteering, ADragBelowTheThresholdDoesNotSteerAndOneAboveSteersAtFullSpeed) {
    struct Case {
        float perFrame;
        bool steers;
    };
    for (Case c : {Case{0.004f, false}, Case{0.006f, true}, Case{0.05f, true}, Case{-0.006f, true},
                   Case{-0.004f, false}}) {
        float x = DraggedTo(c.perFrame, 20);
        if (!c.steers) {
            EXPECT_EQ(x, 0.0f) << "per frame " << c.perFrame;
            continue;
        }
        // 19 steering frames, each smoothing toward a point 12 units per second ahead.
        float expected = 0.0f;
        float velocity = 0.0f;
        for (int i = 0; i < 19; ++i) {
            expected = engine::SmoothDamp(expected, expected + 12.0f * testing_support::FRAME,
                                          velocity, 0.025f, testing_support::FRAME);
        }
        EXPECT_NEAR(x, c.perFrame > 0.0f ? expected : -expected, 1e-4f)
            << "per frame " << c.perFrame;
    }
}

TEST(PlayerSteering, TheSpeedDoesNotDependOnHowFarTheFingerMoves) {
    EXPECT_FLOAT_EQ(DraggedTo(0.006f, 15), DraggedTo(0.04f, 15));
}

TEST(PlayerSteering, AFingerHeldStillDoesNotSteer) {
    EXPECT_EQ(DraggedTo(0.0f, 20), 0.0f);
}

// Where a key held from frame 3 has taken the character after `frames` frames.
float KeyHeld(engine::Key key, int frames) {
    MiniGameplay game;
    game.LayStairs(2);
    game.input.script = [key](engine::Input& input, int frame) {
        if (frame == 3) {
            input.KeyPress(key);
        }
    };
    game.Begin();
    game.world.Step(2 + frames);
    return game.player->transform().Position().x;
}

TEST(PlayerSteering, TheArrowKeysSteerLikeASlowerDrag) {
    struct Case {
        engine::Key key;
        float sign;
    };
    for (Case c : {Case{engine::Key::Right, 1.0f}, Case{engine::Key::Left, -1.0f}}) {
        SCOPED_TRACE(c.sign);
        // Pressed in frame 2, steering from frame 3 on.
        const float dragged = DraggedTo(0.01f * c.sign, 15);
        // The same smoothing toward a point a share of the speed ahead: from rest it goes
        // that share of the way.
        EXPECT_NEAR(KeyHeld(c.key, 13), game::PlayerController::KEY_STEERING_SHARE * dragged,
                    1e-4f);
        EXPECT_EQ(KeyHeld(c.key, 13) > 0.0f, c.sign > 0.0f);
    }
}

TEST(PlayerSteering, AShortKeyPressMovesAboutASlotAndASecondsHoldStaysOnTheStair) {
    const float slot = game::art::STAIR_FOOTPRINT.x / 5.0f;
    const float halfStair = game::art::STAIR_FOOTPRINT.x * 0.5f;
    // 0.4 s: about one slot, not half the stair.
    const float shortPress = KeyHeld(engine::Key::Right, 24);
    EXPECT_GT(shortPress, 0.7f * slot);
    EXPECT_LT(shortPress, 1.3f * slot);
    // A whole second from the middle reaches the edge but not beyond.
    const float second = KeyHeld(engine::Key::Left, 60);
    EXPECT_LT(second, -0.8f * halfStair);
    EXPECT_GT(second, -halfStair);
}

TEST(PlayerSteering, BothArrowKeysTogetherDoNotSteer) {
    MiniGameplay game;
    game.LayStairs(2);
    game.input.script = [](engine::Input& input, int frame) {
        if (frame == 2) {
            input.KeyPress(engine::Key::Left);
            input.KeyPress(engine::Key::Right);
        }
    };
    game.Begin();
    game.world.Step(10);
    EXPECT_EQ(game.player->transform().Position().x, 0.0f);
}

TEST(PlayerSteering, TheCharacterIgnoresThePointerUntilTheRunStarts) {
    MiniGameplay game;
    game.LayStairs(2);
    game.input.script = [](engine::Input& input, int frame) {
        input.KeyPress(engine::Key::Right);
        input.PointerPress({100.0f + 30.0f * static_cast<float>(frame), 400.0f});
    };
    game.world.Step(30);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Prepare);
    EXPECT_EQ(game.player->transform().Position(),
              glm::vec3(0.0f, MiniGameplay::STANDING_HEIGHT, 0.0f));
}

TEST(PlayerSteering, APointerHeldWhenTheRunStartsSteersOnlyOnceItMoves) {
    MiniGameplay game;
    game.LayStairs(2);
    const float width = ScreenWidth(game);
    // Pressed far right before the run starts and held still into it, then dragged left.
    game.input.script = [=](engine::Input& input, int frame) {
        if (frame == 1) {
            input.PointerPress({0.8f * width, 400.0f});
        } else if (frame > 6) {
            input.PointerMove({(0.8f - 0.01f * static_cast<float>(frame - 6)) * width, 400.0f});
        }
    };
    game.Begin();
    game.world.Step(5);
    EXPECT_EQ(game.player->transform().Position().x, 0.0f);
    game.world.Step(5);
    EXPECT_LT(game.player->transform().Position().x, 0.0f);
}

TEST(PlayerSteering, TheTrailStaysUnrotatedWhileTheCharacterTumbles) {
    MiniGameplay game;
    game.LayStairs(2);
    game.Begin();
    game.world.Step(10);
    // Zeroed in the steering step; the hop step that follows turns it with the character by
    // one step of the tumble at most.
    glm::quat rotation = game.trail->transform().Rotation();
    EXPECT_LE(glm::degrees(glm::angle(rotation)), 180.0f / 33.0f + 1e-3f);
    EXPECT_GT(glm::angle(game.player->transform().Rotation()), 0.5f);
}

TEST(PlayerLanding, SetsTheCurrentStairAndSpawnsAFadingCopyJustAboveIt) {
    MiniGameplay game;
    game.LayStairs(3);
    game.Begin();
    EXPECT_EQ(game.player->CurrentStairPos(), glm::vec3(0.0f));
    game.world.Step(33);
    EXPECT_EQ(game.player->Hops(), 2);
    EXPECT_EQ(game.player->CurrentStairPos(), MiniGameplay::StairPosition(1));
    const game::ObjectPool& pool = game.manager->Pool(game::PoolKind::FadingStair);
    ASSERT_EQ(pool.InUse(), 1u);
    const auto& fading = pool.Element<game::FadingStairController>(0);
    EXPECT_EQ(fading.transform().Position(),
              MiniGameplay::StairPosition(1) + glm::vec3(0.0f, 0.01f, 0.0f));
    game.world.Step(33);
    EXPECT_EQ(game.player->CurrentStairPos(), MiniGameplay::StairPosition(2));
}

TEST(PlayerLanding, ADriftOffTheStairFallsAndEndsTheRunWithLivesLeft) {
    MiniGameplay game;
    game.LayStairs(3);
    Drag(game, 0.01f, 2);
    game.Begin();
    game.world.Step(33);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Die);
    EXPECT_EQ(game.manager->GameState(), GameState::GameOver);
    EXPECT_EQ(game.player->PlayerLifes(), 3);
    EXPECT_EQ(game.player->Deaths(), 1);
    EXPECT_EQ(game.player->CurrentStairPos(), glm::vec3(0.0f)) << "no landing";

    // It sinks 5 units per second for 3 seconds, then stays.
    float y = game.player->transform().Position().y;
    game.world.Step(60);
    EXPECT_NEAR(game.player->transform().Position().y, y - 5.0f, 0.01f);
    game.world.Step(150);
    float settled = game.player->transform().Position().y;
    EXPECT_NEAR(settled, y - 15.0f, 0.1f);
    game.world.Step(30);
    EXPECT_EQ(game.player->transform().Position().y, settled);
    EXPECT_EQ(game.player->Hops(), 1) << "no hop after the fall";
}

TEST(PlayerLanding, ACharacterThatDiesKeepsStillUnderThePointer) {
    MiniGameplay game;
    Drag(game, 0.02f, 40);
    game.Begin();
    game.world.Step(33);
    ASSERT_EQ(game.player->PlayerState(), PlayerState::Die);
    float x = game.player->transform().Position().x;
    game.world.Step(20);
    EXPECT_EQ(game.player->transform().Position().x, x);
}

}  // namespace
