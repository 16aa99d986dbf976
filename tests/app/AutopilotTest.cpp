// The autopilot plays through the pointer alone: a seeded run climbs far beyond what an
// untouched character reaches, and plays the same twice.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TempFolder;

// Plays the program three times with the same seed and frame count, and compares the JSON reports
// the runs leave behind. One run is only started and left alone, the other two are steered by the
// autopilot. Each run has its own data folder and report inside one temporary folder, so no stored
// best score or coins pass from one run to the next.
constexpr int FRAMES = 6000;

nlohmann::json RunGame(const TempFolder& folder, const std::string& name, bool autoplay) {
    const std::string report = folder.Path() + "/" + name + ".json";
    std::vector<std::string> args = {"stairhop",
                                     "--headless",
                                     "--seed",
                                     "3",
                                     "--frames",
                                     std::to_string(FRAMES),
                                     "--data-dir",
                                     folder.Path() + "/" + name,
                                     "--report",
                                     report,
                                     autoplay ? "--autoplay" : "--autostart"};
    EXPECT_EQ(app::RunApp(args), 0);
    std::ifstream in(report);
    // With exceptions turned off, a missing or broken report gives a discarded value, which the
    // test checks for before it reads any key.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(Autopilot, ClimbsFarBeyondAnUntouchedRunAndPlaysTheSameTwice) {
    TempFolder folder;
    nlohmann::json untouched = RunGame(folder, "untouched", false);
    nlohmann::json first = RunGame(folder, "first", true);
    nlohmann::json second = RunGame(folder, "second", true);
    ASSERT_FALSE(untouched.is_discarded());
    ASSERT_FALSE(first.is_discarded());
    ASSERT_FALSE(second.is_discarded());

    // The comparison is strict: if the untouched run reaches 10, the autopilot needs at least 41.
    EXPECT_GT(first["bestScore"].get<int>(), 4 * untouched["bestScore"].get<int>());
    for (const char* key : {"score", "bestScore", "coins", "hops", "deaths", "frames"}) {
        EXPECT_EQ(first[key], second[key]) << key;
    }
}

}  // namespace
