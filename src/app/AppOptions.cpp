#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <regex>

#include "engine/core/SceneManager.h"

namespace app {

namespace {
constexpr int HEADLESS_DEFAULT_FRAMES = 600;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::string& out,
                             std::string& err) {
    ParseResult result;
    AppOptions& o = result.options;
    CLI::App cli{"stairhop: hop up an endless staircase. Drag (or hold the arrow keys) to steer."};
    cli.name("stairhop");
    std::string window;
    int64_t seed = -1;
    cli.add_flag("--headless", o.headless,
                 "Run without a window, audio or input, at a fixed step of 1/60 s");
    cli.add_option("--frames", o.frames, "Stop after this many frames (0: until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed of the random source (default: from the clock)")
        ->check(CLI::Range(int64_t{0}, int64_t{UINT32_MAX}));
    cli.add_option("--scene", o.scene, "Scene to start in: Gameplay or Gallery");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for saved progress (default: $XDG_DATA_HOME/stairhop)");
    cli.add_option("--report", o.reportFile, "Write a JSON summary of the run to this file");
    cli.add_option("--screenshot", o.screenshotFile,
                   "Save the last frame as a PNG (renders offscreen when there is no display)");
    cli.add_option("--window", window, "Window size in pixels, WxH (default 720x1280)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_flag("--autostart", o.autostart, "Start a run at once, as the play button would");
    cli.add_flag("--uncapped", o.uncapped,
                 "Benchmark: no vsync and no 60 fps cap (the game runs faster than real time)");

    std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        out = cli.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        err = "stairhop: " + std::string(e.what()) + "\nRun 'stairhop --help' for the options.\n";
        result.exitCode = 2;
        return result;
    }
    if (!window.empty()) {
        std::smatch m;
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            err = "stairhop: --window: expected WxH such as 720x1280, found '" + window + "'\n";
            result.exitCode = 2;
            return result;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        if (o.windowWidth < 64 || o.windowHeight < 64) {
            err = "stairhop: --window: each side must be at least 64 pixels\n";
            result.exitCode = 2;
            return result;
        }
    }
    if (o.headless && !o.screenshotFile.empty()) {
        // A headless run draws nothing, so its "screenshot" would be an empty picture.
        err =
            "stairhop: --screenshot needs real rendering; drop --headless (without a display "
            "the frame is rendered offscreen)\n";
        result.exitCode = 2;
        return result;
    }
    if (!engine::SceneManager::IsRegistered(o.scene)) {
        std::string known;
        for (const auto& name : engine::SceneManager::RegisteredNames()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        err = "stairhop: --scene: no scene named '" + o.scene + "' (known: " + known + ")\n";
        result.exitCode = 2;
        return result;
    }
    if (seed >= 0) {
        o.seed = static_cast<uint32_t>(seed);
        o.seedGiven = true;
    }
    if (o.headless && o.frames == 0) {
        o.frames = HEADLESS_DEFAULT_FRAMES;
    }
    return result;
}

}  // namespace app
