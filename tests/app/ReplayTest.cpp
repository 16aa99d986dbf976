// --record keeps a run, --replay plays it again to the same end; a recording made on other
// scene data is refused, since it could not play the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Replay.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "game/GameManager.h"
#include "support/ChildProcess.h"
#include "support/JsonFile.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ReadJson;
using testing_support::TempFolder;

// The first run is driven by the autopilot and recorded. The second gets only the recording,
// without a seed, a frame count or --autoplay, so those must come out of the file. Each run has a
// data folder of its own, since a best score or coins saved by the first would otherwise carry
// over into the second.
TEST(Replay, ARecordedAutopilotRunPlaysAgainToTheSameReport) {
    TempFolder folder;
    // A static member outlives RunApp, so a value left by an earlier test in this process would
    // change how the run starts.
    game::GameManager::isRestart = false;
    const std::string recording = folder.Path() + "/run.json";
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--autoplay", "--seed", "6", "--frames",
                           "4000", "--data-dir", folder.Path() + "/first", "--record", recording,
                           "--report", folder.Path() + "/first.json"}),
              0);
    // A second program run would start afresh: no game over yet.
    game::GameManager::isRestart = false;
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--data-dir",
                           folder.Path() + "/second", "--report", folder.Path() + "/second.json"}),
              0);
    const nlohmann::json first = ReadJson(folder.Path() + "/first.json");
    const nlohmann::json second = ReadJson(folder.Path() + "/second.json");
    ASSERT_FALSE(first.is_discarded());
    ASSERT_FALSE(second.is_discarded());
    // Two runs in which nothing happened would agree as well; a score above zero shows there was
    // play to compare.
    EXPECT_GT(first["bestScore"].get<int>(), 0);
    for (const char* key : {"score", "bestScore", "coins", "hops", "deaths", "frames", "screen"}) {
        EXPECT_EQ(first[key], second[key]) << key;
    }
    // The recording is an --input script too.
    const nlohmann::json file = ReadJson(recording);
    ASSERT_TRUE(file["input"].is_array());
    EXPECT_FALSE(file["input"].empty());
    EXPECT_EQ(file["seed"], 6);
}

// Only the recording run is given the scene, the input script or the autostart flag. The replay
// gets the recording alone, so equal reports mean that the file kept all of this.
TEST(Replay, ARecordingKeepsItsSceneAndHowItStarted) {
    struct Case {
        const char* what;
        std::vector<std::string> recordArgs;
    };
    // A drag on the character screen to the second character.
    TempFolder folder;
    nlohmann::json drag = nlohmann::json::array();
    drag.push_back({{"frame", 20}, {"type", "press"}, {"x", 500}, {"y", 700}});
    // The moves fall on frames 21 to 50 and take x from 490 down to 200, 10 per frame. The release
    // at frame 52 repeats the last position, so the drag covers 300 to the left in all.
    for (int i = 1; i <= 30; ++i) {
        drag.push_back({{"frame", 20 + i}, {"type", "move"}, {"x", 500 - 10 * i}, {"y", 700}});
    }
    drag.push_back({{"frame", 52}, {"type", "release"}, {"x", 200}, {"y", 700}});
    const std::string input = folder.Path() + "/drag.json";
    std::ofstream(input) << drag.dump();
    const Case cases[] = {
        {"the character screen", {"--scene", "Character", "--input", input}},
        {"a run started at once", {"--autostart", "--autoplay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index of the case, 0 or 1, names its files. It works only because c is a reference
        // into the array; the address of a copy would give no index. The checks after the loop
        // read 0-first.json and 1-first.json, so they depend on the order of the cases.
        const std::string dir = folder.Path() + "/" + std::to_string(&c - cases);
        const std::string recording = dir + "-run.json";
        std::vector<std::string> args = {
            "stairhop",   "--headless",   "--seed",   "4",
            "--frames",   "400",          "--record", recording,
            "--data-dir", dir + "-first", "--report", dir + "-first.json"};
        args.insert(args.end(), c.recordArgs.begin(), c.recordArgs.end());
        game::GameManager::isRestart = false;
        ASSERT_EQ(app::RunApp(args), 0);
        game::GameManager::isRestart = false;
        ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--data-dir",
                               dir + "-second", "--report", dir + "-second.json"}),
                  0);
        const nlohmann::json first = ReadJson(dir + "-first.json");
        const nlohmann::json second = ReadJson(dir + "-second.json");
        // Each scene reports its own keys; a key one report lacks must be missing in both.
        for (const char* key :
             {"scene", "screen", "centredCharacter", "score", "hops", "frames", "gameState"}) {
            // On a const object, operator[] must not be used with a missing key, so value() puts
            // null in its place. Null on both sides passes; null on one side fails.
            EXPECT_EQ(first.value(key, nlohmann::json()), second.value(key, nlohmann::json()))
                << key;
        }
    }
    // Shows that the drag really moved the selection; without this, two runs that both ignored it
    // would pass the comparison.
    EXPECT_EQ(ReadJson(folder.Path() + "/0-first.json")["centredCharacter"]["name"], "BLOB");
    EXPECT_GT(ReadJson(folder.Path() + "/1-first.json")["hops"].get<int>(), 0);
}

TEST(Replay, ARecordingFromBeforeScenesWereKeptPlaysTheGameplayScene) {
    TempFolder folder;
    const std::string recording = folder.Path() + "/old.json";
    // The digest is computed here rather than written out, so the recording still matches after
    // the scene files are edited. The replay must name the same folder with --scene-data. The
    // unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(recording) << R"({"seed": 2, "sceneData": ")"
                             << app::SceneDataHash(STAIRHOP_SOURCE_DATA_DIR "/scenes")
                             << R"(", "frames": 30, "input": []})";
    game::GameManager::isRestart = false;
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--scene-data",
                           STAIRHOP_SOURCE_DATA_DIR "/scenes", "--data-dir", folder.Path() + "/d",
                           "--report", folder.Path() + "/r.json"}),
              0);
    const nlohmann::json report = ReadJson(folder.Path() + "/r.json");
    EXPECT_EQ(report["scene"], "Gameplay");
    // No --frames was passed, so the 30 comes from the recording.
    EXPECT_EQ(report["frames"], 30);
    EXPECT_EQ(report["gameState"], "Prepare") << "not started: no autostart was kept";
}

TEST(Replay, ARecordingOfAnotherSceneThanTheOneAskedForIsRefused) {
    TempFolder folder;
    const std::string recording = folder.Path() + "/run.json";
    ASSERT_EQ(app::RunApp({"stairhop", "--headless", "--scene", "Character", "--frames", "10",
                           "--data-dir", folder.Path() + "/first", "--record", recording}),
              0);
    // Capture starts after the recording run, so the single error counted below belongs to the
    // refused replay.
    engine::LogCapture log;
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--scene", "Gallery",
                           "--data-dir", folder.Path() + "/second"}),
              2);
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(engine::LogLevel::Error)[0].message.find("recorded in the scene Character"),
              std::string::npos);
    // A recording naming a scene this game does not have.
    const std::string stranger = folder.Path() + "/stranger.json";
    nlohmann::json file = ReadJson(recording);
    // Only the scene name changes. The seed, digest and input stay as recorded, which leaves the
    // name as the reason for the refusal.
    file["scene"] = "Nowhere";
    std::ofstream(stranger) << file.dump();
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--replay", stranger, "--data-dir",
                           folder.Path() + "/third"}),
              2);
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
        // The added newline leaves the JSON values as they were, so the refusal shows that the
        // digest depends on the bytes of the file. The block closes the stream, which puts the
        // newline on disk before the replay starts.
        std::ofstream out(data + "/Gameplay.json", std::ios::app);
        out << "\n";
    }
    engine::LogCapture log;
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--replay", recording, "--scene-data", data,
                           "--data-dir", folder.Path() + "/second"}),
              2);
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(engine::LogLevel::Error)[0].message.find("recorded on other scene data"),
              std::string::npos);
}

TEST(Replay, AHostileRecordingIsRefusedWithAMessage) {
    constexpr std::size_t DEPTH = 1000000;
    // The text stops where the value of "input" belongs; each case that uses it adds that value
    // and the closing brace.
    const std::string head = R"({"seed": 1, "sceneData": "x", "frames": 10, "input": )";
    struct Case {
        std::string text;
        const char* says;
    };
    // 1e400 is beyond the largest double, about 1.8e308, and is tried both inside an event and as
    // the seed. In the last case the numbers are fine but the event type is unknown, so the
    // message quotes the entry, counting from 1.
    const Case cases[] = {
        {head + std::string(DEPTH, '[') + std::string(DEPTH, ']') + "}",
         "line 1: nested more than 64 levels deep"},
        {head + "[{\"frame\": 1, \"type\": \"press\", \"x\": 1e400, \"y\": 0}]}",
         "not a recording"},
        {R"({"seed": 1e400, "sceneData": "x", "frames": 10, "input": []})", "not a recording"},
        {head + "[{\"frame\": 1, \"type\": \"jump\"}]}", "entry 1 {\"frame\":1,\"type\":\"jump\"}"},
    };
    for (const Case& c : cases) {
        app::Recording recording;
        std::string error;
        EXPECT_FALSE(app::ParseRecording(c.text, recording, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    TempFolder folder;
    const std::string fifo = folder.Path() + "/run.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    app::Recording recording;
    std::string error;
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    EXPECT_FALSE(app::LoadRecording(fifo, recording, error));
    EXPECT_EQ(error, fifo + ": is a named pipe, not a regular file");
}

// A data file that is a named pipe would hold the digest up forever, waiting for a writer.
TEST(Replay, TheSceneDataDigestReadsOnlyRegularFiles) {
    TempFolder folder;
    std::ofstream(folder.Path() + "/Gameplay.json") << "{}";
    const std::string before = app::SceneDataHash(folder.Path());
    ASSERT_EQ(mkfifo((folder.Path() + "/Character.json").c_str(), 0600), 0);
    // If the digest blocks on the pipe, the alarm ends the child after 5 seconds and the test
    // fails instead of hanging. The child gives 0 only for a digest of 16 characters.
    const int code = engine::testing::RunInChild([&] {
        alarm(5);
        return app::SceneDataHash(folder.Path()).size() == 16 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "blocked or wrong";
    EXPECT_NE(app::SceneDataHash(folder.Path()), before) << "the pipe's name still counts";
}

TEST(Replay, TheSceneDataDigestLeavesAFileBeyondTheLoadersCapUnread) {
    TempFolder folder;
    const std::string path = folder.Path() + "/Gameplay.json";
    // Truncating first drops the file of the previous call. The resize then pads the single
    // character with zero bytes to one byte over the cap, so the two files share name and size and
    // differ only in their first byte. Equal digests therefore mean that the content was not read.
    const auto digestWith = [&](char fill) {
        std::ofstream(path, std::ios::trunc) << fill;
        std::filesystem::resize_file(path, engine::MAX_SCENE_FILE_BYTES + 1);
        return app::SceneDataHash(folder.Path());
    };
    EXPECT_EQ(digestWith('a'), digestWith('b'));
}

// A replay takes its input from the recording, so asking for the autopilot as well ends with
// status 2. The test creates no a.json.
TEST(Replay, IsNotMixedWithOtherInput) {
    TempFolder folder;
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--replay", "a.json", "--autoplay",
                           "--data-dir", folder.Path()}),
              2);
}

}  // namespace
