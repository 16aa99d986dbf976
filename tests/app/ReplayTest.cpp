// --record keeps a run, --replay plays it again to the same end; a recording made on other
// scene data is refused, since it could not play the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "game/GameManager.h"
#include "support/JsonFile.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ReadJson;
using testing_support::TempFolder;

// Records a headless run, plays the recording in a second run with a data folder of its own, and
// compares the two reports. The other tests cover refusals, which end with status 2: a recording
// whose scene data differs from the data in use, and a replay combined with another source of
// input.
TEST(Replay, ARecordedAutopilotRunPlaysAgainToTheSameReport) {
    TempFolder folder;
    game::GameManager::isRestart = false;
    const std::string recording = folder.Path() + "/run.json";
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--autoplay", "--seed", "6", "--frames",
                           "4000", "--data-dir", folder.Path() + "/first", "--record", recording,
                           "--report", folder.Path() + "/first.json"}),
              0);
    // A second program run would start afresh: no game over yet.
    game::GameManager::isRestart = false;
    // Neither seed, frame count nor autopilot is given here; all that shapes the run has to come
    // from the recording.
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--data-dir",
                           folder.Path() + "/second", "--report", folder.Path() + "/second.json"}),
              0);
    const nlohmann::json first = ReadJson(folder.Path() + "/first.json");
    const nlohmann::json second = ReadJson(folder.Path() + "/second.json");
    ASSERT_FALSE(first.is_discarded());
    ASSERT_FALSE(second.is_discarded());
    EXPECT_GT(first["bestScore"].get<int>(), 0);
    // Equal frame counts show that the length was recorded, and the remaining keys that the play
    // itself was the same.
    for (const char* key : {"score", "bestScore", "coins", "hops", "deaths", "frames", "screen"}) {
        EXPECT_EQ(first[key], second[key]) << key;
    }
    // The recording is an --input script too.
    const nlohmann::json file = ReadJson(recording);
    // The input must not be empty, or the replay would have had no autopilot presses to repeat.
    ASSERT_TRUE(file["input"].is_array());
    EXPECT_FALSE(file["input"].empty());
    EXPECT_EQ(file["seed"], 6);
}

TEST(Replay, ARecordingOfOtherSceneDataIsRefused) {
    TempFolder folder;
    const std::string recording = folder.Path() + "/run.json";
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--autostart", "--seed", "1", "--frames", "60",
                           "--data-dir", folder.Path() + "/first", "--record", recording}),
              0);
    // The same scenes with one value changed.
    const std::string data = folder.Path() + "/scenes";
    std::filesystem::copy(STAIRHOP_SOURCE_DATA_DIR "/scenes", data);
    {
        // Appending a line break changes the bytes of the file but none of its JSON values, and
        // that is already enough for a refusal.
        std::ofstream out(data + "/Gameplay.json", std::ios::app);
        out << "\n";
    }
    engine::LogCapture log;
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--scene-data", data,
                           "--data-dir", folder.Path() + "/second"}),
              2);
    // Exactly one error is expected, so the refusal is not followed by further failures.
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(engine::LogLevel::Error)[0].message.find("recorded on other scene data"),
              std::string::npos);
}

// A recording already supplies the input of its run, so asking for the autopilot as well is
// refused as a command line error.
TEST(Replay, IsNotMixedWithOtherInput) {
    TempFolder folder;
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--replay", "a.json", "--autoplay",
                           "--data-dir", folder.Path()}),
              2);
}

}  // namespace
