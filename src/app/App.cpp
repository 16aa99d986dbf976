#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "app/Report.h"
#include "engine/audio/SynthCache.h"
#include "engine/backends/sdl_gl/RunWindowed.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/PrefsStore.h"
#include "scenes/GalleryScene.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    const auto started = std::chrono::steady_clock::now();
    game::RegisterGameScenes();
    game::RegisterGalleryScene();

    std::string out;
    std::string err;
    ParseResult parsed = ParseCommandLine(args, out, err);
    std::cout << out;
    std::cerr << err;
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    const AppOptions& options = parsed.options;

    if (!options.headless && !HasDisplay()) {
        if (options.screenshotFile.empty()) {
            std::cerr << "stairhop: no display found; run it in a desktop session, or use "
                         "--headless (no window) or --screenshot FILE (renders offscreen)\n";
            return 2;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    if (!options.dataDir.empty()) {
        engine::DataFolder::SetOverride(options.dataDir);
    }
    engine::PrefsStore::Open(engine::DataFolder::Path());
    // The sounds made by an earlier run, so this one need not synthesize them again.
    engine::SynthCache::UseFolder(engine::SynthCache::DefaultFolder());
    engine::Random::InitState(options.seedGiven ? options.seed
                                                : static_cast<uint32_t>(std::time(nullptr)));
    game::SetAutostart(options.autostart);

    engine::World world;
    RunSummary summary;
    summary.scene = options.scene;
    auto wallStart = std::chrono::steady_clock::now();
    int status;
    if (options.headless) {
        status = RunHeadless(world, options, summary);
    } else {
        engine::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fullscreen = options.fullscreen;
        window.frames = options.frames;
        window.screenshotPath = options.screenshotFile;
        window.scene = options.scene;
        window.uncapped = options.uncapped;
        window.startedAt = started;
        engine::WindowRunTimes times;
        status = engine::RunWindowed(world, window, &times);
        summary.firstFrameSeconds = times.firstFrameSeconds;
        summary.framesPerSecond = times.framesPerSecond;
        summary.frames = static_cast<long>(world.Clock().frameCount);
        summary.simulatedSeconds = world.Clock().gameTime;
    }
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (!options.reportFile.empty()) {
        std::string error;
        if (!WriteReport(options.reportFile, summary, world, error)) {
            engine::LogError("report", error);
            status = status == 0 ? 1 : status;
        }
    }
    if (options.headless) {
        std::cout << SummaryLine(summary) << "\n";
    }
    engine::PrefsStore::Get().FlushIfDirty();
    std::string cacheError;
    if (!engine::SynthCache::Save(cacheError)) {
        engine::LogWarning("audio",
                           "the synthesized sounds are not kept for the next start: " + cacheError);
    }
    return status;
}

}  // namespace app
