#pragma once
// A JSON file written by the game (a report, a recording, the preferences), read whole.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

// The file's JSON, or a discarded value when it is not valid JSON; a missing file fails the test.
inline nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace testing_support
