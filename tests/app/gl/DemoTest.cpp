// Started where there is no display, stairhop plays a short demo offscreen and leaves its
// pictures in the data folder instead of failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Files.h"
#include "engine/render/PngTexture.h"
#include "engine/render/Texture.h"
#include "game/GameManager.h"
#include "support/JsonFile.h"
#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::ScopedEnv;
using testing_support::TempFolder;

// The data folder given as an absolute path and as one relative to the working folder: the
// pictures land in the folder itself either way (not in a copy of its name inside it).
class DemoFolder : public ::testing::TestWithParam<bool> {};

// Each parameter value is a full run of 60 frames in a 180 x 320 window, ended by the frame limit
// rather than by a player. The seed is fixed, so both runs start from the same one.
TEST_P(DemoFolder, WithoutADisplayTheAutopilotPlaysAndLeavesItsPicturesInTheDataFolder) {
    TempFolder folder;
    const ScopedEnv display("DISPLAY", nullptr);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const bool relative = GetParam();
    // The working folder belongs to the whole process, so it is remembered here and put back after
    // the run.
    const std::string cwd = std::filesystem::current_path();
    if (relative) {
        std::filesystem::current_path(folder.Path());
    }
    // With the relative form the run sees "d" from inside the temporary folder, so both forms mean
    // the same place and the checks below can use one absolute path.
    const std::vector<std::string> args = {
        "stairhop", "--frames",   "60",
        "--window", "180x320",    "--seed",
        "2",        "--data-dir", relative ? std::string("d") : folder.Path() + "/d"};
    const int status = app::RunApp(args);
    // This comes before the first ASSERT, because a failed ASSERT returns from the test at once
    // and later tests would then run inside the temporary folder.
    std::filesystem::current_path(cwd);
    ASSERT_EQ(status, 0);
    const std::string data = folder.Path() + "/d";
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(engine::FileExists(data + "/demo-" + std::to_string(i) + ".png")) << i;
    }
    std::optional<std::string> sheet = engine::ReadFile(data + "/demo-sheet.png");
    ASSERT_TRUE(sheet);
    engine::Texture picture;
    ASSERT_TRUE(engine::DecodePng(*sheet, picture));
    // Three frames a row, each a quarter of the window's size, with gaps between.
    EXPECT_GT(picture.width, 3 * 180 / 4);
    // Six pictures at three a row make two rows, so the sheet is more than 2 * 320 / 4 = 160 high
    // and more than 3 * 180 / 4 = 135 wide. The comparison is strict because the gaps add to both
    // sums.
    EXPECT_GT(picture.height, 2 * 320 / 4);
}

// The generator replaces the default index at the end of the test name with a word, so a failure
// shows which kind of path broke.
INSTANTIATE_TEST_SUITE_P(Demo, DemoFolder, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Relative" : "Absolute"; });

// A drag to the second character, then a tap on "select", on a 360 x 640 window.
std::string DragAndSelect(const TempFolder& folder) {
    nlohmann::json events = nlohmann::json::array();
    events.push_back({{"frame", 20}, {"type", "press"}, {"x", 330}, {"y", 320}});
    // The pointer goes left 10 pixels a frame: x is 320 at frame 21 and 30 at frame 50. The
    // release at frame 52 repeats x = 30, so it adds no movement of its own.
    for (int i = 1; i <= 30; ++i) {
        events.push_back({{"frame", 20 + i}, {"type", "move"}, {"x", 330 - 10 * i}, {"y", 320}});
    }
    events.push_back({{"frame", 52}, {"type", "release"}, {"x", 30}, {"y", 320}});
    events.push_back({{"frame", 90}, {"type", "press"}, {"x", 180}, {"y", 547}});
    events.push_back({{"frame", 92}, {"type", "release"}, {"x", 180}, {"y", 547}});
    const std::string path = folder.Path() + "/drag.json";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before the path is handed to a run.
    std::ofstream(path) << events.dump();
    return path;
}

TEST(Demo, WithoutADisplayAnInputScriptPlaysOffscreenAndReachesTheWidgetsAsHeadlessDoes) {
    TempFolder folder;
    const std::string input = DragAndSelect(folder);
    // Both runs share script, scene, seed and window, and differ in the headless switch and in the
    // name that keeps their reports and data folders apart.
    const auto run = [&](const std::string& name, bool headless) {
        // This flag is static and outlives a run, so without the reset the second run could start
        // from what the first one left.
        game::GameManager::isRestart = false;
        std::vector<std::string> args = {"stairhop",
                                         "--scene",
                                         "Character",
                                         "--input",
                                         input,
                                         "--frames",
                                         "110",
                                         "--window",
                                         "360x640",
                                         "--seed",
                                         "3",
                                         "--report",
                                         folder.Path() + "/" + name + ".json",
                                         "--data-dir",
                                         folder.Path() + "/" + name};
        if (headless) {
            args.emplace_back("--headless");
        }
        // ASSERT_EQ cannot be used here, since it returns without a value and this lambda has to
        // return the report.
        EXPECT_EQ(app::RunApp(args), 0) << name;
        return testing_support::ReadJson(folder.Path() + "/" + name + ".json");
    };
    const nlohmann::json headless = run("headless", true);
    // The lambda is called on the spot so that the changed environment lasts for this one run and
    // ends before the checks.
    const nlohmann::json drawn = [&] {
        const ScopedEnv display("DISPLAY", nullptr);
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        return run("drawn", false);
    }();
    EXPECT_FALSE(engine::FileExists(folder.Path() + "/drawn/demo-1.png")) << "no demo";
    for (const nlohmann::json& report : {headless, drawn}) {
        EXPECT_EQ(report["selectedCharacterName"], "BLOB") << report.dump().substr(0, 300);
        EXPECT_EQ(report["frames"], 110);
    }
    EXPECT_EQ(headless["screen"], drawn["screen"]);
}

}  // namespace
