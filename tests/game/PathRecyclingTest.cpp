// Recycling on the real gameplay scene: the staircase keeps its length as stairs meet the
// "Respawn" volume, and the pools stop growing once they hold what is in use at once.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerController.h"
#include "support/GameplaySceneFixture.h"

namespace {

using testing_support::GameplayScene;

// Stairs in play: the pooled ones and, until it is recycled, the first stair.
std::size_t StairsInPlay(const GameplayScene& scene) {
    std::size_t count = scene.Manager().Pool(game::PoolKind::Stair).InUse();
    return count + (scene.Find("FirstStair").activeInHierarchy() ? 1 : 0);
}

TEST(PathRecycling, StaircaseKeepsItsLengthAsTheVolumeSweepsUpIt) {
    GameplayScene scene;
    scene.Start();
    game::GameManager& manager = scene.Manager();
    engine::GameObject& respawn = scene.Find("Respawn");
    glm::vec3 first = scene.Find("FirstStair").transform().Position();
    const std::size_t pathLength = StairsInPlay(scene);
    ASSERT_EQ(pathLength, 16u);

    constexpr int RECYCLED = 400;
    for (int k = 0; k < RECYCLED; ++k) {
        // Level with the middle of stair k: it meets that stair only.
        respawn.transform().SetPosition(first + static_cast<float>(k) * GameplayScene::STAIR_STEP +
                                        glm::vec3(0.0f, -0.25f, 0.0f));
        scene.world.Step(3);
        ASSERT_EQ(StairsInPlay(scene), pathLength) << "after recycling stair " << k;
    }
    std::vector<game::StairController*> stairs = scene.ActiveStairs();
    ASSERT_EQ(stairs.size(), pathLength);
    for (std::size_t i = 0; i < stairs.size(); ++i) {
        EXPECT_EQ(stairs[i]->transform().Position(),
                  first + static_cast<float>(RECYCLED + i) * GameplayScene::STAIR_STEP);
    }

    // Each pool holds at most what the path can carry at once: a stair never carries more
    // obstacles than the cap (1 before the run), one bonus-score pickup and one other item.
    using game::PoolKind;
    EXPECT_LE(manager.Pool(PoolKind::Stair).Size(), pathLength);
    EXPECT_LE(manager.Pool(PoolKind::Obstacle).Size(), pathLength);
    EXPECT_LE(manager.Pool(PoolKind::BonusScore).Size(), pathLength);
    EXPECT_LE(manager.Pool(PoolKind::Coin).Size(), pathLength);
    EXPECT_GT(manager.Pool(PoolKind::Obstacle).Size(), 0u);
    EXPECT_GT(manager.Pool(PoolKind::Coin).Size(), 0u);
}

TEST(PathRecycling, RecyclingFreesTheLoadAndLaysExactlyOneStair) {
    GameplayScene scene;
    scene.Start();
    scene.world.Step(8);
    game::GameManager& manager = scene.Manager();
    // The nearest populated stair (the sixth of the path).
    game::StairController& stair = *scene.ActiveStairs()[5];
    std::vector<engine::Ref<engine::GameObject>> load;
    for (engine::Transform* child : stair.transform().Children()) {
        if (child->gameObject().GetComponent<engine::MeshRenderer>()) {
            load.emplace_back(child->gameObject());
        }
    }
    ASSERT_FALSE(load.empty());
    glm::vec3 place = stair.transform().Position();
    glm::vec3 next = manager.NextStairPos();
    scene.Find("Respawn").transform().SetPosition(place + glm::vec3(0.0f, -0.25f, 0.0f));
    scene.world.Step();

    EXPECT_EQ(manager.NextStairPos(), next + GameplayScene::STAIR_STEP);
    EXPECT_EQ(StairsInPlay(scene), 16u);
    for (game::StairController* s : scene.ActiveStairs()) {
        EXPECT_NE(s->transform().Position(), place);
    }
    // The one new stair stands at the far end. The freed load is detached and inactive, unless
    // the new stair has already taken it again from its pool.
    game::StairController& laid = *scene.ActiveStairs().back();
    ASSERT_EQ(laid.transform().Position(), next);
    for (const auto& object : load) {
        if (object->activeSelf()) {
            EXPECT_EQ(object->transform().Parent(), &laid.transform());
        } else {
            EXPECT_EQ(object->transform().Parent(), nullptr);
        }
    }
}

TEST(PathRecycling, APlayedRunRecyclesThroughTheVolumeHangingFromTheCamera) {
    GameplayScene scene;
    scene.Load();
    // Nothing to hit and nothing that swings: the character hops straight up unhurt.
    game::GameManager& manager = scene.Manager();
    manager.minObstacleNumber = 0;
    manager.maxObstacleNumber = 0;
    manager.itemData.clear();
    manager.movingStairData.clear();
    scene.world.Step();
    manager.PlayingGame();
    const glm::vec3 startNext = manager.NextStairPos();
    // Where each stair's far top edge stood in the view at the end of the previous frame.
    std::map<const engine::GameObject*, std::pair<glm::vec3, float>> seen;
    int checked = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        scene.world.Step();
        ASSERT_EQ(StairsInPlay(scene), 16u) << "frame " << frame;
        const engine::Camera& camera = *engine::Camera::Main();
        for (const auto& ref : manager.Pool(game::PoolKind::Stair).Items()) {
            glm::vec3 position = ref->transform().Position();
            auto it = seen.find(ref.Get());
            if (it != seen.end() && it->second.first != position) {
                // Recycled since: it had already left the view at the bottom.
                EXPECT_LT(it->second.second, 0.0f) << "frame " << frame;
                ++checked;
            }
            glm::vec3 farEdge = position + glm::vec3(0.0f, 0.0f, 1.0f);
            seen[ref.Get()] = {position, camera.WorldToViewportPoint(farEdge).y};
        }
    }
    EXPECT_GT(checked, 20);
    ASSERT_EQ(game::PlayerController::Instance->PlayerState(), game::PlayerState::Living);
    const float step = GameplayScene::STAIR_STEP.z;
    int reached = static_cast<int>(game::PlayerController::Instance->CurrentStairPos().z / step);
    int recycled = static_cast<int>((manager.NextStairPos().z - startNext.z) / step);
    EXPECT_GT(reached, 30);
    // Stairs 0 to n - 5 are gone when the view has reached stair n: the volume trails the view
    // by five stairs, and the view trails the character a little.
    EXPECT_GE(recycled, reached - 6);
    EXPECT_LE(recycled, reached - 4);
    EXPECT_FALSE(scene.Find("FirstStair").activeSelf());
    EXPECT_LE(manager.Pool(game::PoolKind::Stair).Size(), 16u);
}

TEST(PathRecycling, ReportTellsStateScoresStairsAndPools) {
    GameplayScene scene;
    scene.Start();
    nlohmann::json report;
    scene.world->Report(report);
    EXPECT_EQ(report["gameState"], "Prepare");
    EXPECT_EQ(report["score"], 0);
    EXPECT_EQ(report["bestScore"], 0);
    EXPECT_EQ(report["coins"], 0);
    EXPECT_EQ(report["activeStairs"], 16);
    ASSERT_TRUE(report["pools"].is_object());
    EXPECT_EQ(report["pools"].size(), 15u);
    EXPECT_EQ(report["pools"]["listStairControl"], 15);
    EXPECT_EQ(report["pools"]["listCubeExplode"], 0);
}

}  // namespace
