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
#include "support/JsonFile.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ReadJson;
using testing_support::TempFolder;

// Long enough for the character to die at least once and the scene to reload.
constexpr int FRAMES_THROUGH_A_RELOAD = 3600;
// The middle of the restart button in a 720x1280 window, from its top-left corner.
constexpr glm::vec2 RESTART_AT{290.0f, 790.0f};

TEST(HeadlessRun, ProgressIsOnDiskOnceTheSceneReloadsWithoutWaitingForExit) {
    TempFolder folder;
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
        testing_support::TestWorld world(folder, 5);
        game::RegisterGameScenes(world->Scenes());
        world->Service<game::Autostart>().on = true;
        ASSERT_EQ(app::RunHeadless(*world, options, summary), 0);
    }
    EXPECT_EQ(summary.frames, FRAMES_THROUGH_A_RELOAD);
    // Nothing flushed the store explicitly, and Open drops what was not saved: what it reads
    // is what the reload wrote.
    EXPECT_GT(engine::PrefsStore::Open(folder.Path())->GetInt("BESTSCORE"), 0);
}

TEST(HeadlessRun, ProgressReachesTheDiskWithinAFewSecondsOfPlayWithoutAReload) {
    TempFolder folder;
    app::AppOptions options;
    // Ten seconds of one run: no game over, no reload, no exit flush.
    options.frames = 600;
    app::RunSummary summary;
    int best = 0;
    {
        testing_support::TestWorld world(folder, 5);
        game::RegisterGameScenes(world->Scenes());
        world->Service<game::Autostart>().on = true;
        ASSERT_EQ(app::RunHeadless(*world, options, summary), 0);
        nlohmann::json report;
        world->Report(report);
        ASSERT_EQ(report["deaths"], 0);
        best = world->Service<engine::PrefsStore>().GetInt("BESTSCORE");
    }
    ASSERT_GT(best, 0);
    const int onDisk = ReadJson(folder.Path() + "/prefs.json")["BESTSCORE"]["value"];
    EXPECT_GT(onDisk, 0);
    EXPECT_LE(onDisk, best);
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
}

// The report's "water" entry: the square grid of the scene data and the colour the water shows,
// which the run has moved away from its starting colour.
TEST(HeadlessRun, TheReportDescribesTheWaterGridAndItsChangingColour) {
    TempFolder folder;
    const std::string report = folder.Path() + "/report.json";
    std::vector<std::string> args = {"stairhop",    "--headless", "--autostart", "--seed",
                                     "4",           "--frames",   "1",           "--data-dir",
                                     folder.Path(), "--report",   report};
    ASSERT_EQ(app::RunApp(args), 0);
    const nlohmann::json first = ReadJson(report);
    args[6] = "600";  // --frames: ten seconds into the run
    ASSERT_EQ(app::RunApp(args), 0);
    const nlohmann::json later = ReadJson(report);

    std::ifstream in(STAIRHOP_SOURCE_DATA_DIR "/scenes/Gameplay.json");
    const int shippedGrid =
        nlohmann::json::parse(in)["Water"]["WaterPlaneGenerator"]["gridSize"].get<int>();
    for (const nlohmann::json* r : {&first, &later}) {
        ASSERT_TRUE(r->contains("water"));
        const nlohmann::json& water = (*r)["water"];
        const int g = water["gridSize"].get<int>();
        EXPECT_EQ(g, shippedGrid);
        EXPECT_EQ(water["vertices"].get<int>(), (g + 1) * (g + 1));
        EXPECT_EQ(water["triangles"].get<int>(), 2 * g * g);
        ASSERT_EQ(water["color"].size(), 4u);
        for (const auto& channel : water["color"]) {
            EXPECT_GE(channel.get<float>(), 0.0f);
            EXPECT_LE(channel.get<float>(), 1.0f);
        }
    }
    EXPECT_NE(first["water"]["color"], later["water"]["color"]);
}

}  // namespace
