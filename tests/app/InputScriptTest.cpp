// --input: the script's format, its error messages, and a headless run played through it.
#include "app/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "support/ChildProcess.h"
#include "support/JsonFile.h"
#include "support/TestWorld.h"

namespace {

using app::InputEvent;
using testing_support::ReadJson;
using testing_support::TempFolder;

TEST(InputScript, ReadsPointerAndKeyEvents) {
    std::vector<InputEvent> events;
    std::string error;
    // Coordinates may be whole or fractional numbers and end up as floats. Key events carry no
    // position, and the key is kept as its name.
    ASSERT_TRUE(app::ParseInputScript(R"([
        {"frame": 3, "type": "press", "x": 360, "y": 900.5},
        {"frame": 4, "type": "move", "x": 400, "y": 900},
        {"frame": 5, "type": "release", "x": 400, "y": 900},
        {"frame": 6, "type": "keydown", "key": "Space"},
        {"frame": 7, "type": "keyup", "key": "Left"}])",
                                      events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Press);
    EXPECT_EQ(events[0].position, glm::vec2(360.0f, 900.5f));
    EXPECT_EQ(events[2].type, InputEvent::Type::Release);
    EXPECT_EQ(events[3].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[3].key, "Space");
    EXPECT_EQ(events[4].type, InputEvent::Type::KeyUp);
    // An empty array is a valid script. The vector still holds the five events from above, so this
    // also shows that parsing replaces its contents instead of adding to them.
    EXPECT_TRUE(app::ParseInputScript("[]", events, error));
    EXPECT_TRUE(events.empty());
}

TEST(InputScript, ABadEntryIsNamedWithWhatIsWrong) {
    // Over 5000 characters long, with an unknown type, so that the message has to shorten what it
    // quotes.
    const std::string longEntry =
        "[{\"frame\": 1, \"type\": \"tap\", \"pad\": \"" + std::string(5000, 'p') + "\"}]";
    struct Case {
        const char* script;
        const char* expected;  // part of the message
    };
    // Entries and frames both count from 1, so frame 0 is refused and the first entry is "entry
    // 1". A number in quotes is not taken as a number, and 1e400 is too large for a double, which
    // makes the whole text count as invalid JSON. The table points into longEntry, which must
    // therefore outlive it.
    const Case cases[] = {
        {"{\"frame\": 1}", "expected a JSON array"},
        {"[{\"frame\": 1, \"type\": \"press\", \"x\": 1, \"y\": 2", "not valid JSON"},
        {"[{\"type\": \"press\", \"x\": 1, \"y\": 2}]", "entry 1 "},
        {"[{\"frame\": 0, \"type\": \"press\", \"x\": 1, \"y\": 2}]", "\"frame\" must be"},
        {"[{\"frame\": 1.5, \"type\": \"press\", \"x\": 1, \"y\": 2}]", "\"frame\" must be"},
        {"[{\"frame\": 1, \"type\": \"press\", \"x\": 1, \"y\": 2},"
         " {\"frame\": 2, \"type\": \"tap\", \"x\": 1, \"y\": 2}]",
         "entry 2 "},
        {"[{\"frame\": 2, \"type\": \"tap\"}]", "found \"tap\""},
        {"[{\"frame\": 2, \"type\": \"move\", \"x\": 1}]", "\"y\" must be a number"},
        {"[{\"frame\": 2, \"type\": \"move\", \"x\": \"1\", \"y\": 1}]", "\"x\" must be"},
        {"[{\"frame\": 2, \"type\": \"keydown\"}]", "\"key\" must name a key"},
        {"[{\"frame\": 2, \"type\": \"keydown\", \"key\": \"Spcae\"}]", "no key is named"},
        {"[3]", "expected an object"},
        {"[{\"frame\": 1, \"type\": \"press\", \"x\": 1e400, \"y\": 2}]", "not valid JSON"},
        // A long entry is quoted by its start only.
        {longEntry.c_str(), "pppp...: \"type\" must be"},
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(app::ParseInputScript(c.script, events, error)) << c.script;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.script << "\n" << error;
        // A failed parse hands over nothing: in the case whose second entry is bad, the valid
        // first one is not left behind.
        EXPECT_TRUE(events.empty());
    }
}

TEST(InputScript, AMissingFileIsNamed) {
    std::vector<InputEvent> events;
    std::string error;
    EXPECT_FALSE(app::LoadInputScript("/nonexistent/script.json", events, error));
    EXPECT_NE(error.find("/nonexistent/script.json"), std::string::npos);
}

// Nesting this deep took the stack down in the walks that copy or quote a value.
TEST(InputScript, NestingDeeperThanAScriptNeedsIsRefusedByLine) {
    constexpr std::size_t DEPTH = 1000000;
    // The depth is placed at the top level, inside a coordinate, and on the second line of an
    // object. The last text is not valid JSON either, since a brace cannot directly follow a
    // brace, yet the depth is what gets reported.
    const std::string cases[] = {
        std::string(DEPTH, '[') + std::string(DEPTH, ']'),
        "[{\"frame\": 1, \"type\": \"press\", \"x\": " + std::string(DEPTH, '[') +
            std::string(DEPTH, ']') + "}]",
        "{\"input\":\n" + std::string(DEPTH, '{') + "}",
    };
    for (const std::string& text : cases) {
        std::vector<InputEvent> events;
        std::string error;
        EXPECT_FALSE(app::ParseInputScript(text, events, error));
        EXPECT_NE(error.find("nested more than 64 levels deep"), std::string::npos) << error;
        // With texts of a million characters and more, a message that quoted its input would fail
        // here.
        EXPECT_LT(error.size(), 200u);
    }
}

// What is not a regular file is refused by what it is, at once: a pipe would wait for a writer
// and a device would never end.
TEST(InputScript, APathThatIsNoRegularFileIsRefusedByWhatItIs) {
    TempFolder folder;
    const std::string fifo = folder.Path() + "/fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder.Path() + "/big.json";
    std::ofstream(big) << "[]";
    // Growing the file this way puts it one byte over the limit without writing the contents out.
    std::filesystem::resize_file(big, app::MAX_INPUT_FILE_BYTES + 1);
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {folder.Path(), "is a folder, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {fifo, "is a named pipe, not a regular file"},
        {big, std::to_string(app::MAX_INPUT_FILE_BYTES + 1) + " bytes, more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each load runs in a child process, so a hang or a crash costs one case and not the whole
        // test program.
        const int code = engine::testing::RunInChild([&] {
            // If the load blocks, the alarm signal ends the child after five seconds and the case
            // fails instead of waiting forever.
            alarm(5);
            std::vector<InputEvent> events;
            std::string error;
            // Searching backwards from position 0 can match only at the start, so the message has
            // to begin with the path.
            const bool refused = !app::LoadInputScript(c.path, events, error) &&
                                 error.rfind(c.path + ": ", 0) == 0 &&
                                 error.find(c.says) != std::string::npos;
            // A failed expectation inside the child would not reach the parent's results, so the
            // verdict travels as the exit status.
            return refused ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << "blocked, crashed or not refused";
    }
}

TEST(InputScript, HeadlessEventsArriveInTheirFrameWithTheWindowsTopLeftAsOrigin) {
    testing_support::TestWorld world;
    engine::ScriptedPointer pointer;
    world->SetHooks(&pointer);
    std::vector<InputEvent> events;
    std::string error;
    ASSERT_TRUE(app::ParseInputScript(R"([{"frame": 2, "type": "press", "x": 10, "y": 20},
                                          {"frame": 3, "type": "keydown", "key": "Right"}])",
                                      events, error));
    // The script measures y down from the top while Input measures it up from the bottom, so the
    // window height is needed: 200 - 20 = 180.
    app::QueueHeadless(events, {100, 200}, pointer);
    world.Step();
    EXPECT_FALSE(engine::Input::Current().PointerDown()) << "frame 1: nothing yet";
    world.Step();
    EXPECT_TRUE(engine::Input::Current().PointerDown());
    EXPECT_EQ(engine::Input::Current().Position(), glm::vec2(10.0f, 180.0f));
    // The third step is frame 3, where the key goes down.
    world.Step();
    EXPECT_TRUE(engine::Input::Current().KeyPressed(engine::Key::Right));
    // The pointer was declared after the world and is destroyed first, so the world must let go of
    // it here.
    world->SetHooks(nullptr);
}

// The temporary stream closes at the end of the statement, so the file is complete before a run
// reads it.
void WriteScript(const std::string& path, const nlohmann::json& script) {
    std::ofstream(path) << script.dump();
}

// Returns the first button of that name, or a JSON null if there is none, so callers test with
// is_null(). The report must have a "buttons" entry, because reading a missing key of a const
// object is undefined.
nlohmann::json FindButton(const nlohmann::json& report, const std::string& name) {
    for (const auto& button : report["buttons"]) {
        if (button["name"] == name) {
            return button;
        }
    }
    return nullptr;
}

// A player presses the play button where the report says it is, plays on unsteered until the
// run is lost, and sees the game-over screen: all through the program's own command line.
TEST(InputScript, AHeadlessRunPressesPlayAndReachesTheGameOverScreen) {
    TempFolder folder;
    const std::string report = folder.Path() + "/report.json";
    const std::string script = folder.Path() + "/input.json";
    // Every run shares the seed and the data folder, so only the length and the input differ,
    // while stored progress carries over from one to the next.
    auto args = [&](int frames, bool withInput) {
        std::vector<std::string> a = {"stairhop",   "--headless",
                                      "--seed",     "4",
                                      "--ads",      "off",
                                      "--frames",   std::to_string(frames),
                                      "--data-dir", folder.Path() + "/data",
                                      "--report",   report};
        if (withInput) {
            a.insert(a.end(), {"--input", script});
        }
        return a;
    };
    // This flag is static and outlives a run within the process. It is cleared before the first
    // run and the long one, which both need to begin at the start screen, and again at the end for
    // the tests that follow.
    game::GameManager::isRestart = false;
    // Two frames are enough for the start screen to be laid out and its buttons reported.
    ASSERT_EQ(app::RunApp(args(2, false)), 0);
    nlohmann::json start = ReadJson(report);
    EXPECT_EQ(start["screen"], "Start");
    const nlohmann::json play = FindButton(start, "playBtn");
    ASSERT_FALSE(play.is_null()) << start.dump();
    const auto& r = play["rect"];
    // A rect is left, top, width and height. For example, 260, 700, 201, 100 has its middle at
    // 360.5, 750; dividing by 2.0 keeps the half pixel.
    const double x = r[0].get<int>() + r[2].get<int>() / 2.0;
    const double y = r[1].get<int>() + r[3].get<int>() / 2.0;
    WriteScript(script, nlohmann::json::array({
                            {{"frame", 5}, {"type", "press"}, {"x", x}, {"y", y}},
                            {{"frame", 6}, {"type", "release"}, {"x", x}, {"y", y}},
                        }));

    // The press comes at frame 5, so most of the 60 frames are left for the screen to change to
    // Playing.
    ASSERT_EQ(app::RunApp(args(60, true)), 0);
    EXPECT_EQ(ReadJson(report)["screen"], "Playing");

    game::GameManager::isRestart = false;
    // 3000 frames are about 50 s of play. Nothing presses restart after the loss, so the run stays
    // on the game-over screen with exactly one death.
    ASSERT_EQ(app::RunApp(args(3000, true)), 0);
    nlohmann::json over = ReadJson(report);
    EXPECT_EQ(over["screen"], "GameOver");
    EXPECT_EQ(over["deaths"], 1);
    EXPECT_FALSE(FindButton(over, "restartBtn").is_null());
    EXPECT_FALSE(FindButton(over, "dailyRewardBtn").is_null());
    // The report lists the buttons of the screen being shown, so the play button must be gone by
    // now.
    EXPECT_TRUE(FindButton(over, "playBtn").is_null());
    EXPECT_TRUE(FindButton(over, "freeCoinsBtn").is_null()) << "no ads: no free coins";
    game::GameManager::isRestart = false;
}

TEST(InputScript, ABadScriptStopsTheProgramWithTheEntryNamed) {
    TempFolder folder;
    const std::string script = folder.Path() + "/input.json";
    // The braces make an array holding one object; its frame is valid, so the unknown type is what
    // gets it refused.
    WriteScript(script, nlohmann::json::array({{{"frame", 1}, {"type", "jump"}}}));
    testing::internal::CaptureStderr();
    // A bad script ends the program with the same status 2 as a bad option, and the message names
    // both the option and the entry.
    EXPECT_EQ(app::RunApp({"stairhop", "--headless", "--input", script}), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--input"), std::string::npos) << err;
    EXPECT_NE(err.find("entry 1"), std::string::npos) << err;
}

}  // namespace
