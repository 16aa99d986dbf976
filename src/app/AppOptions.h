#pragma once
// The command line of stairhop.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = 0;  // 0: until the window closes (headless: a default count)
    uint32_t seed = 0;
    bool seedGiven = false;
    std::string scene = "Gameplay";
    std::string dataDir;
    std::string reportFile;
    std::string screenshotFile;
    int windowWidth = 720;
    int windowHeight = 1280;
    bool fullscreen = false;
    bool autostart = false;
    bool uncapped = false;
};

struct ParseResult {
    AppOptions options;
    // Set when the program should stop at once: help printed (code 0) or a bad option (code 2).
    std::optional<int> exitCode;
};

// Parses argv; help and error texts go to the given streams.
ParseResult ParseCommandLine(const std::vector<std::string>& args, std::string& out,
                             std::string& err);

}  // namespace app
