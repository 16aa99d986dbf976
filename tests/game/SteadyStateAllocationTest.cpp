// Steady play allocates nothing: once the pools hold what is ever in use at once, a long run of
// the autostarted gameplay scene recycles stairs, pickups, bursts and texts without touching
// the heap. Every allocation of this test program is counted here.
#include <gtest/gtest.h>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/WaterPlaneGenerator.h"
#include "game/player/PlayerController.h"
#include "support/CountingAllocator.h"
#include "support/GameplaySceneFixture.h"

namespace {

using testing_support::GameplayScene;

TEST(SteadyStateAllocation, ALongRunRecyclesWithoutAllocating) {
    // Drawn too, as a headless run draws: the hooks outlive the scene's world.
    engine::HeadlessHooks hooks;
    GameplayScene scene;
    scene.world->Service<game::Autostart>().on = true;
    scene.world->SetHooks(&hooks);
    scene.Load();
    // No obstacles on the path and no swinging stairs: the unsteered character keeps hopping,
    // so the run never ends and the scene is never reloaded. Every item kind still comes up
    // (the table opens up with the score), and the mystery boxes still bring obstacles.
    game::GameManager& manager = scene.Manager();
    manager.minObstacleNumber = 0;
    manager.maxObstacleNumber = 0;
    manager.movingStairData.clear();
    // About 500 hops: the whole item table is open and the pools have grown.
    scene.world.Step(20000);
    ASSERT_EQ(game::PlayerController::Instance->PlayerState(), game::PlayerState::Living);
    ASSERT_GT(scene.Score().Score(), 300);

    constexpr int WINDOW = 600;
    int steadyFrames = 0;
    long long steadyAllocations = 0;
    const engine::PrefsStore& store = scene.world->Service<engine::PrefsStore>();
    for (int frame = 0; frame < WINDOW; ++frame) {
        const std::size_t poolsBefore = manager.PoolElements();
        const uint64_t savesBefore = store.SavesWritten();
        const long long before = testing_support::allocations.load(std::memory_order_relaxed);
        scene.world.Step();
        const long long allocated =
            testing_support::allocations.load(std::memory_order_relaxed) - before;
        // A pool may still grow now and then to a new most-in-use-at-once; that frame may
        // allocate the new copy. The progress saved every few seconds is written at the end
        // of a frame, which allocates too.
        if (manager.PoolElements() == poolsBefore && store.SavesWritten() == savesBefore) {
            ++steadyFrames;
            steadyAllocations += allocated;
            EXPECT_EQ(allocated, 0) << "frame " << frame;
        }
    }
    EXPECT_EQ(steadyAllocations, 0);
    EXPECT_GT(steadyFrames, WINDOW - 10);
    EXPECT_EQ(&manager, game::GameManager::Instance.Get()) << "the scene was reloaded";
}

// The water's heights change every frame they are read (as the renderer reads them), in the
// grid's own arrays.
TEST(SteadyStateAllocation, TheWavesMoveEveryFrameWithoutAllocating) {
    engine::HeadlessHooks hooks;
    testing_support::TestWorld world;
    world->SetHooks(&hooks);
    engine::GameObject& object = world->CreateObject("Water");
    object.AddComponent<engine::MeshRenderer>();
    auto& water = object.AddComponent<game::WaterPlaneGenerator>();
    water.gridSize = 40;
    water.scale = 0.45f;
    world.Step(2);
    const engine::Mesh& mesh = *water.Mesh();
    const float heightBefore = mesh.vertices[100].y;

    constexpr int FRAMES = 120;
    const uint64_t versionBefore = mesh.Version();
    const long long before = testing_support::allocations.load(std::memory_order_relaxed);
    for (int frame = 0; frame < FRAMES; ++frame) {
        world.Step(1);
        ASSERT_EQ(water.Mesh().get(), &mesh);
    }
    EXPECT_EQ(testing_support::allocations.load(std::memory_order_relaxed) - before, 0);
    EXPECT_EQ(mesh.Version(), versionBefore + FRAMES);
    EXPECT_NE(mesh.vertices[100].y, heightBefore);
}

}  // namespace
