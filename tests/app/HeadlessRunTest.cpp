// End-to-end runs of the program's headless path: the command line, the autostarted gameplay
// scene through deaths and reloads, the report, and stored progress on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/PrefsStore.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TempFolder;

// Long enough for the character to die at least once and the scene to reload.
constexpr int FRAMES_THROUGH_A_RELOAD = 3600;
// The middle of the restart button in a 720x1280 window, from its top-left corner.
constexpr glm::vec2 RESTART_AT{290.0f, 790.0f};

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(HeadlessRun, ProgressIsOnDiskOnceTheSceneReloadsWithoutWaitingForExit) {
    TempFolder folder;
    engine::PrefsStore::Open(folder.Path());
    engine::Random::InitState(5);
    game::RegisterGameScenes();
    game::SetAutostart(true);
    app::AppOptions options;
    options.frames = FRAMES_THROUGH_A_RELOAD;
    // Presses where the restart button lies on the game-over screen, once a second; before
    // the first game over the taps land on nothing that reacts to them.
    for (uint64_t frame = 60; frame < FRAMES_THROUGH_A_RELOAD; frame += 60) {
        options.inputEvents.push_back({frame, app::InputEvent::Type::Press, RESTART_AT, ""});
        options.inputEvents.push_back({frame + 1, app::InputEvent::Type::Release, RESTART_AT, ""});
    }
    app::RunSummary summary;
    {
        engine::World world;
        ASSERT_EQ(app::RunHeadless(world, options, summary), 0);
    }
    game::SetAutostart(false);
    EXPECT_EQ(summary.frames, FRAMES_THROUGH_A_RELOAD);
    // Nothing flushed the store explicitly, and Open drops what was not saved: what it reads
    // is what the reload wrote.
    EXPECT_GT(engine::PrefsStore::Open(folder.Path()).GetInt("BESTSCORE"), 0);
}

TEST(HeadlessRun, TheProgramReportsTheRunAndKeepsTheBestScoreForTheNextOne) {
    TempFolder folder;
    const std::string report = folder.Path() + "/report.json";
    const std::string data = folder.Path() + "/data";
    std::vector<std::string> args = {"stairhop",
                                     "--headless",
                                     "--autostart",
                                     "--seed",
                                     "9",
                                     "--frames",
                                     std::to_string(FRAMES_THROUGH_A_RELOAD),
                                     "--data-dir",
                                     data,
                                     "--report",
                                     report};
    ASSERT_EQ(app::RunApp(args), 0);
    nlohmann::json first = ReadJson(report);
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["scene"], "Gameplay");
    EXPECT_EQ(first["frames"], FRAMES_THROUGH_A_RELOAD);
    for (const char* key : {"gameState", "score", "bestScore", "coins", "activeStairs", "pools",
                            "hops", "lives", "deaths", "alive"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    const int best = first["bestScore"];
    EXPECT_GT(best, 0);

    // A second program run on the same folder starts from the stored best score and coins.
    args[6] = "1";  // --frames
    ASSERT_EQ(app::RunApp(args), 0);
    nlohmann::json second = ReadJson(report);
    EXPECT_EQ(second["bestScore"].get<int>(), best);
    EXPECT_EQ(second["coins"].get<int>(), first["coins"].get<int>());
    game::SetAutostart(false);
}

}  // namespace
