// The camera follows the living character: sideways with it, up and forward with its stair.
#include <gtest/gtest.h>

#include "support/MiniGameplay.h"

namespace {

using game::PlayerState;
using testing_support::MiniGameplay;
using testing_support::MiniGameplayOptions;

// The camera's resting place. The first stair lies at the origin, so this is also the offset from
// the followed stair to the camera, and the tests add it to a stair position to get the camera's
// target.
constexpr glm::vec3 CAMERA_START{0.0f, 7.5f, -11.0f};
// Frames in one hop: after 32 frames the character is still in the air, and three frames later it
// has landed.
constexpr int HOP = 33;

MiniGameplayOptions WithCamera() {
    return {.withCamera = true};
}

glm::vec3 CameraPosition(MiniGameplay& game) {
    return game.camera->transform().Position();
}

TEST(CameraFollow, TakesItsOffsetsFromTheFirstStairAtItsFirstFrame) {
    MiniGameplay game(WithCamera());
    // The offsets are read only after one frame, because the controller measures them in its first
    // frame.
    game.world.Step();
    EXPECT_FLOAT_EQ(game.camera->OriginalYDistance(), CAMERA_START.y);
    EXPECT_FLOAT_EQ(game.camera->OriginalZDistance(), CAMERA_START.z);
}

TEST(CameraFollow, HoldsStillUntilTheRunStarts) {
    MiniGameplay game(WithCamera());
    game.LayStairs(2);
    // Begin is not called, so a second stair to move on to must still leave the camera exactly in
    // place.
    game.world.Step(30);
    EXPECT_EQ(CameraPosition(game), CAMERA_START);
}

TEST(CameraFollow, AHopAloneDoesNotLiftTheCameraButTheLandingDoes) {
    MiniGameplay game(WithCamera());
    game.LayStairs(3);
    game.Begin();
    // Until the first landing the stair followed is the zero vector, here the first stair.
    game.world.Step(HOP - 1);
    EXPECT_EQ(CameraPosition(game), CAMERA_START);
    game.world.Step(3);
    EXPECT_GT(CameraPosition(game).y, CAMERA_START.y);
    EXPECT_GT(CameraPosition(game).z, CAMERA_START.z);
}

TEST(CameraFollow, RisesTowardEachNewStairWithoutEverPassingIt) {
    MiniGameplay game(WithCamera());
    game.LayStairs(8);
    game.Begin();
    glm::vec3 previous = CameraPosition(game);
    for (int frame = 0; frame < 6 * HOP; ++frame) {
        game.world.Step();
        glm::vec3 camera = CameraPosition(game);
        // The target is read after the step, from the stair the character is on in that frame. The
        // small tolerance covers float rounding as the camera closes in on it.
        glm::vec3 target = game.player->CurrentStairPos() + CAMERA_START;
        ASSERT_LE(camera.y, target.y + 1e-5f) << "frame " << frame;
        ASSERT_LE(camera.z, target.z + 1e-5f) << "frame " << frame;
        ASSERT_GE(camera.y, previous.y) << "frame " << frame;
        ASSERT_GE(camera.z, previous.z) << "frame " << frame;
        previous = camera;
    }
    // Without this a camera that never moved would pass the loop. Six hops must carry it more than
    // four stairs forward, which leaves room for its lag.
    EXPECT_GT(previous.z, CAMERA_START.z + 4.0f * MiniGameplay::STAIR_STEP.z);
}

TEST(CameraFollow, FollowsASidewaysDragAndStopsWhenTheCharacterDies) {
    MiniGameplay game(WithCamera());
    game.input.script = [](engine::Input& input, int frame) {
        if (frame == 2) {
            input.KeyPress(engine::Key::Right);
        }
    };
    game.Begin();
    game.world.Step(20);
    EXPECT_GT(CameraPosition(game).x, 0.1f);
    // The camera eases after the character, so it has moved right but is still behind.
    EXPECT_LT(CameraPosition(game).x, game.player->transform().Position().x);

    // No stair to the right: the landing misses and the camera stays where it is.
    game.world.Step(HOP - 20);
    ASSERT_EQ(game.player->PlayerState(), PlayerState::Die);
    glm::vec3 stopped = CameraPosition(game);
    glm::vec3 kept = game.camera->Velocity();
    game.world.Step(60);
    EXPECT_EQ(CameraPosition(game), stopped);
    EXPECT_EQ(game.camera->Velocity(), kept) << "the velocity is kept for a revive";
}

TEST(CameraFollow, ASecondCameraControllerReplacesTheFirst) {
    MiniGameplay game(WithCamera());
    // Held as a Ref because the object goes away when the second controller is added; the Ref then
    // tests false.
    engine::Ref<engine::GameObject> first = game.camera->gameObject();
    auto& second = game.world->CreateObject("Camera2").AddComponent<game::CameraController>();
    EXPECT_FALSE(first);
    EXPECT_EQ(game::CameraController::Instance.Get(), &second);
}

}  // namespace
