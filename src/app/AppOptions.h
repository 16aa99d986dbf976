#pragma once
// The command line of stairhop.
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = 0;  // 0: until the window closes (headless: a default count)
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene = "Gameplay";
    std::string dataDir;
    std::string sceneDataDir;  // empty: the data beside the program
    std::string reportFile;
    std::string screenshotFile;
    int windowWidth = 720;
    int windowHeight = 1280;
    bool fullscreen = false;
    bool autostart = false;
    bool autoplay = false;
    std::string recordFile;
    std::string replayFile;
    std::string inputFile;
    // The events of inputFile, read while the command line is checked.
    std::vector<InputEvent> inputEvents;
    // The ad network: "local" (the house-ad network) or "off" (nothing is ever ready).
    std::string ads = "local";
    bool uncapped = false;
    bool fixedStep = false;
};

struct ParseResult {
    AppOptions options;
    // Set when the program should stop at once: help printed (code 0) or a bad option (code 2).
    std::optional<int> exitCode;
};

// Parses argv against the scenes the program knows; help and error texts go to the given
// streams.
ParseResult ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& sceneNames, std::string& out,
                             std::string& err);

}  // namespace app
