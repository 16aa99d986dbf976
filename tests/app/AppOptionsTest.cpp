/*
 * Runs argument lists through the command-line parser and checks the options, the exit code and
 * the text that come back. An empty exitCode means the program may go on with the options; a set
 * one means it stops, with 0 after help and 2 after a bad argument. Help text lands in out and
 * complaints in err, two strings the fixture lends to each parse. Some cases look at the disk as
 * well, since a scene data folder has to exist and hold data files.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

class AppOptionsTest : public ::testing::Test {
protected:
    // The program name goes in front because the parser expects a full argument list. Gameplay is
    // the one scene name it is told of, which is why "Nowhere" is refused below.
    app::ParseResult Parse(std::vector<std::string> args) {
        args.insert(args.begin(), "stairhop");
        return app::ParseCommandLine(args, {"Gameplay"}, out, err);
    }

    std::string out;
    std::string err;
};

TEST_F(AppOptionsTest, DefaultsOpenTheGameplaySceneInAPortraitWindow) {
    app::ParseResult r = Parse({});
    // exitCode is optional, so this tests that it is absent; a stop with status 0 would fail here
    // too.
    ASSERT_FALSE(r.exitCode);
    EXPECT_EQ(r.options.scene, "Gameplay");
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    // Zero means no frame limit: the window runs until it is closed.
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_FALSE(r.options.seedGiven);
    EXPECT_EQ(r.options.ads, "local");
}

TEST_F(AppOptionsTest, ReadsEveryOption) {
    // The values differ from the defaults (400x300 against 720x1280, "off" against "local"), so an
    // option that was parsed but not stored would show up.
    app::ParseResult r =
        Parse({"--headless", "--frames", "90", "--seed", "7", "--data-dir", "/tmp/x", "--report",
               "r.json", "--window", "400x300", "--fullscreen", "--autostart", "--ads", "off",
               "--uncapped", "--fixed-step", "--record", "run.json"});
    ASSERT_FALSE(r.exitCode) << err;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 90);
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.reportFile, "r.json");
    EXPECT_EQ(r.options.recordFile, "run.json");
    EXPECT_EQ(r.options.windowWidth, 400);
    EXPECT_EQ(r.options.windowHeight, 300);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_TRUE(r.options.autostart);
    EXPECT_EQ(r.options.ads, "off");
    EXPECT_TRUE(r.options.uncapped);
    EXPECT_TRUE(r.options.fixedStep);
}

TEST_F(AppOptionsTest, HeadlessWithoutFramesRunsADefaultCount) {
    app::ParseResult r = Parse({"--headless"});
    ASSERT_FALSE(r.exitCode);
    // A headless run has no window whose closing could end it, so leaving out the count must give
    // a positive one. The exact number is left open.
    EXPECT_GT(r.options.frames, 0);
}

TEST_F(AppOptionsTest, HelpPrintsTheOptionsAndStops) {
    app::ParseResult r = Parse({"--help"});
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 0);
    EXPECT_NE(out.find("--autostart"), std::string::npos);
}

TEST_F(AppOptionsTest, BadOptionsStopWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, not the whole of it.
        std::string mentions;
    };
    // The numeric cases sit at the edges: 4294967296 is one more than the largest 32-bit seed, and
    // 0x10 and 1e3 show that only plain decimal digits count. "--report=b.json" counts as the same
    // option as "--report b.json", so the two together are a repeat. Output files are compared as
    // paths rather than as text: /tmp/out.png and /tmp/./out.png are one file, and the message
    // quotes the later spelling.
    const std::vector<Case> cases = {
        {{"--window", "big"}, "--window"},
        {{"--window", "10x10"}, "at least 64"},
        {{"--window", "720x"}, "expected WxH such as 720x1280, found '720x'"},
        {{"--window", "x1280"}, "found 'x1280'"},
        {{"--window", "720x1280x2"}, "found '720x1280x2'"},
        {{"--window", "720X1280"}, "found '720X1280'"},
        {{"--window", "123456x100"}, "found '123456x100'"},
        {{"--window", "+720x1280"}, "found '+720x1280'"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--frames", "-1"}, "from 0 to 2147483647 (0: until the window closes), found '-1'"},
        {{"--frames", "0x10"}, "found '0x10'"},
        {{"--frames", "1e3"}, "found '1e3'"},
        {{"--frames", "99999999999"}, "from 0 to 2147483647"},
        {{"--seed", "0x10"}, "--seed: expected a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "found '4294967296'"},
        {{"--data-dir", ""}, "--data-dir: expected a folder name, found an empty one"},
        {{"--scene-data", "/no/such/folder"}, "--scene-data: '/no/such/folder' is not a folder"},
        {{"--ads", "admob"}, "--ads"},
        {{"--frames", ""}, "--frames: expected a whole number, found an empty one"},
        {{"--report", ""}, "--report: expected a file name, found an empty one"},
        {{"--input", ""}, "--input: expected a file name, found an empty one"},
        {{"--record", ""}, "--record: expected a file name, found an empty one"},
        {{"--scene-data", ""}, "--scene-data: expected a folder name, found an empty one"},
        {{"--frames", "5", "--frames", "6"}, "--frames was given 2 times; give it once"},
        {{"--report", "a.json", "--autostart", "--report=b.json"}, "--report was given 2 times"},
        {{"--report", "out.json", "--record", "out.json"},
         "--report and --record both name out.json; give each its own file"},
        {{"--record", "/tmp/out.png", "--screenshot", "/tmp/./out.png"},
         "--record and --screenshot both name /tmp/./out.png"},
    };
    for (const Case& c : cases) {
        // Without this, text left from an earlier case could satisfy the search or break the
        // length limit.
        err.clear();
        app::ParseResult r = Parse(c.args);
        // Reading an empty optional is undefined, so an accepted case is recorded as a failure and
        // skipped, and the remaining cases still run.
        if (!r.exitCode) {
            ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
            continue;
        }
        EXPECT_EQ(*r.exitCode, 2) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        // A message a person reads: one short line, never a 309-digit range.
        EXPECT_LT(err.size(), 200u) << err;
    }
}

TEST_F(AppOptionsTest, SceneDataNamesAFolderOfSceneFiles) {
    // The macro is a string literal, joined to "/scenes" at compile time.
    app::ParseResult r = Parse({"--scene-data", STAIRHOP_SOURCE_DATA_DIR "/scenes"});
    ASSERT_FALSE(r.exitCode) << err;
    EXPECT_EQ(r.options.sceneDataDir, STAIRHOP_SOURCE_DATA_DIR "/scenes");
    // A folder without a single data file would silently leave every scene at its defaults.
    testing_support::TempFolder empty;
    // The temporary folder does exist, so it passes the check for a folder and is refused for its
    // contents.
    r = Parse({"--scene-data", empty.Path()});
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 2);
    EXPECT_NE(err.find("--scene-data: '" + empty.Path() + "' holds no scene data files"),
              std::string::npos)
        << err;
}

}  // namespace
