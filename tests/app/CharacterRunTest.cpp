// `stairhop --scene Character` starts in the character selection screen and reports it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TestWorld.h"

namespace {

// Runs the whole program for 30 headless frames on a data folder of its own and checks the report
// it writes. The exit status and the parsing are asserted first, because the later checks read
// keys that exist only in a complete report.
TEST(CharacterRun, TheProgramStartsInTheSelectionScreenAndReportsItsButtons) {
    testing_support::TempFolder folder;
    const std::string report = folder.Path() + "/report.json";
    const std::vector<std::string> args = {
        "stairhop", "--headless", "--scene",    "Character",
        "--frames", "30",         "--data-dir", folder.Path() + "/data",
        "--report", report};
    ASSERT_EQ(app::RunApp(args), 0);
    std::ifstream in(report);
    const nlohmann::json out = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(out.is_discarded());
    EXPECT_EQ(out["scene"], "Character");
    EXPECT_EQ(out["screen"], "Character");
    // A fresh player: the first character, free, is centred.
    EXPECT_EQ(out["centredCharacter"],
              nlohmann::json({{"index", 0}, {"name", "CUBEY"}, {"owned", true}}));
    // The set ignores order and repeats, so the comparison below is about which names occur, not
    // where or how often.
    std::set<std::string> names;
    for (const nlohmann::json& button : out["buttons"]) {
        names.insert(button["name"]);
        // Four numbers: left, top, width and height.
        ASSERT_EQ(button["rect"].size(), 4u);
        EXPECT_TRUE(button["interactable"].is_boolean());
    }
    EXPECT_EQ(names, (std::set<std::string>{"selectButon", "backButton"}));
}

}  // namespace
