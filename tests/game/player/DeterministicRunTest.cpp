// A scripted headless run of the real gameplay scene is repeatable from its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/core/SceneManager.h"
#include "game/GameManager.h"
#include "game/player/PlayerController.h"
#include "progress/ScoreManager.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

// Plays the Gameplay scene twice with one seed and one input script, then demands identical
// records. Script queues all the input up front by frame number, ScriptedRun builds a new world
// around it and samples the score and position after each step, and the test compares the two
// RunRecords. At 60 frames a second the run lasts one minute.
constexpr int FRAMES = 3600;

struct RunRecord {
    std::vector<int> scores;  // the score at the end of every frame
    std::vector<float> xs;    // the character's x at the end of every frame
    int deaths = 0;
    std::string report;
};

// Steers left and right by drags and by the arrow keys, through deaths and reloads.
void Script(engine::ScriptedPointer& pointer) {
    // Twenty rounds, starting at frames 40, 220 and so on to 3460; the last tap falls on frame
    // 3580, still inside the run.
    for (uint64_t start = 40; start < FRAMES; start += 180) {
        pointer.Press(start, {360.0f, 500.0f});
        pointer.Drag(start + 1, {360.0f, 500.0f}, {430.0f, 500.0f}, 12);
        pointer.Release(start + 13, {430.0f, 500.0f});
        pointer.KeyPress(start + 70, engine::Key::Left);
        pointer.KeyRelease(start + 84, engine::Key::Left);
        pointer.Tap(start + 120, {200.0f, 900.0f});
    }
}

RunRecord ScriptedRun(uint32_t seed) {
    RunRecord record;
    testing_support::TestWorld world(seed);
    // This static outlives the world, so it is cleared before and after the run; a value left by
    // the first run would give the second a different start.
    game::GameManager::isRestart = false;
    game::RegisterGameScenes(world->Scenes());
    world->Scenes().SetDataFolder(STAIRHOP_SOURCE_DATA_DIR "/scenes");
    world->Service<game::Autostart>().on = true;
    engine::HeadlessHooks headless;
    engine::ScriptedPointer pointer(&headless);
    Script(pointer);
    world->SetHooks(&pointer);
    std::string error;
    EXPECT_TRUE(world->Scenes().LoadNow("Gameplay", error)) << error;
    bool wasAlive = true;
    for (int frame = 0; frame < FRAMES; ++frame) {
        world.Step();
        auto* player = game::PlayerController::Instance.Get();
        auto* score = VelmoroGames::ScoreManager::Instance.Get();
        // A frame without a score manager records -1, so a missing manager can't pass for a score
        // of 0.
        record.scores.push_back(score ? score->Score() : -1);
        record.xs.push_back(player ? player->transform().Position().x : 0.0f);
        bool alive = player && player->PlayerState() != game::PlayerState::Die;
        // Counts only the change from alive to not alive, so a character that stays dead for many
        // frames adds one. A missing character counts as not alive.
        record.deaths += wasAlive && !alive ? 1 : 0;
        wasAlive = alive;
    }
    nlohmann::json report;
    world->Report(report);
    record.report = report.dump();
    // The hooks are declared after the world and so destroyed before it; detaching them keeps the
    // world from holding a dangling pointer.
    world->SetHooks(nullptr);
    game::GameManager::isRestart = false;
    return record;
}

TEST(DeterministicRun, TheSameSeedAndScriptGiveTheSameRunTwice) {
    RunRecord first = ScriptedRun(20240611);
    RunRecord second = ScriptedRun(20240611);
    ASSERT_EQ(first.scores.size(), static_cast<std::size_t>(FRAMES));
    // Two runs that never got going would also be equal, so the score and the deaths must first
    // show that something happened.
    EXPECT_GT(*std::max_element(first.scores.begin(), first.scores.end()), 5)
        << "the runs did get going";
    EXPECT_GT(first.deaths, 0) << "the script lives through a reload of the scene";
    EXPECT_EQ(first.scores, second.scores);
    // Exact float equality on purpose: a tolerance would hide the first small drift between the
    // runs.
    EXPECT_EQ(first.xs, second.xs);
    EXPECT_EQ(first.deaths, second.deaths);
    EXPECT_EQ(first.report, second.report);
}

}  // namespace
