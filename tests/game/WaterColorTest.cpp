// The water's colour cycle during a run: blends that end exactly on an entry of waterColors,
// never the same entry twice running, a fresh cycle each time play starts, and a material of
// the scene's own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameplaySceneFixture.h"

namespace {

using engine::Color;
using game::GameState;
using testing_support::GameplayScene;

const std::vector<Color> FIVE_COLORS = {
    {0.1f, 0.2f, 0.3f, 0.8f}, {0.7f, 0.1f, 0.2f, 0.9f}, {0.2f, 0.8f, 0.4f, 0.7f},
    {0.9f, 0.9f, 0.1f, 1.0f}, {0.3f, 0.3f, 0.9f, 0.6f},
};

// The entry the colour sits exactly on, or -1 between entries.
int EntryAt(const game::GameManager& manager) {
    for (std::size_t i = 0; i < manager.waterColors.size(); ++i) {
        if (manager.waterMaterial->color == manager.waterColors[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Steps `frames` frames and lists the entries the colour lands on, once per landing. While the
// cycle runs on (`cycling`), the colour may not rest on an entry.
std::vector<int> Landings(GameplayScene& scene, int frames, bool cycling = true) {
    std::vector<int> landed;
    int before = EntryAt(scene.Manager());
    for (int frame = 0; frame < frames; ++frame) {
        scene.world.Step();
        const int now = EntryAt(scene.Manager());
        // A blend lands on its target in its last frame and leaves it in the next one, so the
        // colour never rests on an entry two frames running while the cycle goes on.
        EXPECT_FALSE(cycling && now >= 0 && now == before)
            << "entry " << now << " twice at frame " << frame;
        if (now >= 0 && now != before) {
            landed.push_back(now);
        }
        before = now;
    }
    return landed;
}

struct WaterScene {
    explicit WaterScene(std::vector<Color> colors, float lerpTime = 0.1f) {
        scene.Load();
        scene.Manager().waterColors = std::move(colors);
        scene.Manager().waterColorLerpTime = lerpTime;
        scene.world.Step();
    }
    GameplayScene scene;
};

TEST(WaterColor, TheGameplayWaterDrawsWithTheManagersMaterial) {
    GameplayScene scene;
    scene.Start();
    const auto* water = scene.Find("Water").GetComponent<engine::MeshRenderer>();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(scene.Manager().waterMaterial, nullptr);
    EXPECT_EQ(water->material, scene.Manager().waterMaterial);
}

TEST(WaterColor, NothingChangesBeforeTheRunStarts) {
    WaterScene w(FIVE_COLORS);
    const Color start = w.scene.Manager().waterMaterial->color;
    w.scene.world.Step(120);
    EXPECT_EQ(w.scene.Manager().waterMaterial->color, start);
}

TEST(WaterColor, TwoColoursAlternateFromTheSecondOne) {
    WaterScene w({{0.1f, 0.5f, 0.8f, 0.9f}, {0.3f, 0.2f, 0.6f, 0.8f}});
    w.scene.Manager().PlayingGame();
    // Six frames a blend: 60 frames make ten landings, give or take the rounding of time.
    const std::vector<int> landed = Landings(w.scene, 60);
    ASSERT_GE(landed.size(), 8u);
    for (std::size_t i = 0; i < landed.size(); ++i) {
        EXPECT_EQ(landed[i], i % 2 == 0 ? 1 : 0) << "landing " << i;
    }
}

TEST(WaterColor, ABlendTakesItsTimeAndEndsExactlyOnItsTarget) {
    WaterScene w({{0.1f, 0.5f, 0.8f, 0.9f}, {0.3f, 0.2f, 0.6f, 0.8f}}, 1.0f);
    game::GameManager& manager = w.scene.Manager();
    const Color start = manager.waterMaterial->color;
    manager.PlayingGame();
    // Started at once: the first step of the blend is in.
    EXPECT_NE(manager.waterMaterial->color, start);
    int frames = 1;
    while (manager.waterMaterial->color != manager.waterColors[1] && frames < 200) {
        // Part way, each channel lies between the start and the target.
        const Color c = manager.waterMaterial->color;
        EXPECT_GE(c.g, std::min(start.g, 0.2f));
        EXPECT_LE(c.g, std::max(start.g, 0.2f));
        w.scene.world.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
}

TEST(WaterColor, ManyColoursNeverTargetTheSameEntryTwiceRunning) {
    WaterScene w(FIVE_COLORS);
    w.scene.Manager().PlayingGame();
    const std::vector<int> landed = Landings(w.scene, 600);
    ASSERT_GE(landed.size(), 80u);
    EXPECT_NE(landed.front(), 0) << "the first blend of a run never targets entry 0";
    std::vector<int> seen(FIVE_COLORS.size(), 0);
    for (std::size_t i = 0; i < landed.size(); ++i) {
        ++seen[static_cast<std::size_t>(landed[i])];
        if (i > 0) {
            EXPECT_NE(landed[i], landed[i - 1]) << "landing " << i;
        }
    }
    for (std::size_t entry = 0; entry < seen.size(); ++entry) {
        EXPECT_GT(seen[entry], 0) << "entry " << entry << " never chosen";
    }
}

TEST(WaterColor, LeavingPlayFinishesTheBlendThenStopsAndPlayStartsAFreshCycle) {
    WaterScene w({{0.1f, 0.5f, 0.8f, 0.9f}, {0.3f, 0.2f, 0.6f, 0.8f}});
    game::GameManager& manager = w.scene.Manager();
    manager.PlayingGame();
    w.scene.world.Step(2);
    // Mid-way through the first blend (toward entry 1) the run is interrupted.
    manager.Revive();
    ASSERT_EQ(manager.GameState(), GameState::Revive);
    const std::vector<int> during = Landings(w.scene, 10, /*cycling=*/false);
    EXPECT_EQ(during, std::vector<int>{1});
    const Color rest = manager.waterMaterial->color;
    w.scene.world.Step(60);
    EXPECT_EQ(manager.waterMaterial->color, rest) << "the cycle went on outside play";

    // Play again: a new cycle, whose first target is never entry 0, so it sits on entry 1
    // for a whole blend before moving on to 0 (an old cycle going on would have gone to 0).
    manager.SetContinueGame();
    ASSERT_EQ(manager.GameState(), GameState::Playing);
    int framesOnOne = 0;
    for (int frame = 0; frame < 20 && EntryAt(manager) == 1; ++frame) {
        ++framesOnOne;
        w.scene.world.Step();
    }
    EXPECT_GE(framesOnOne, 5);
    const std::vector<int> after = Landings(w.scene, 30);
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], 1);
}

TEST(WaterColor, EachLoadOfTheSceneStartsFromItsOwnFreshMaterial) {
    std::shared_ptr<engine::Material> first;
    Color original;
    {
        WaterScene w(FIVE_COLORS);
        first = w.scene.Manager().waterMaterial;
        original = first->color;
        w.scene.Manager().PlayingGame();
        w.scene.world.Step(30);
        ASSERT_NE(first->color, original);
    }
    GameplayScene again;
    again.Start();
    EXPECT_NE(again.Manager().waterMaterial, first);
    EXPECT_EQ(again.Manager().waterMaterial->color, original);
}

}  // namespace
