#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "app/AppOptions.h"
#include "app/AppServices.h"
#include "app/Autopilot.h"
#include "app/Demo.h"
#include "app/HeadlessRun.h"
#include "app/Replay.h"
#include "app/Report.h"
#include "app/StartupWork.h"
#include "app/WebEntry.h"
#include "engine/audio/SynthCache.h"
#include "engine/backends/sdl_gl/RunWindowed.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/RenderWorld.h"

namespace app {
namespace {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// An output file must never be one the game keeps its own state in: writing a report over
// prefs.json would replace the progress with the report.
bool RefuseOwnFile(const std::string& option, const std::string& path, const std::string& folder) {
    if (path.empty()) {
        return false;
    }
    for (const char* own : {engine::PrefsStore::FILE_NAME, engine::FolderLock::FILE_NAME}) {
        if (engine::SameFile(path, engine::PathJoin(folder, own))) {
            engine::LogError("stairhop", option + " " + path + " is the game's own " + own +
                                             " in the data folder; choose another file");
            return true;
        }
    }
    return false;
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    const auto started = std::chrono::steady_clock::now();
    // First of all: a signal during the start must still end with a save and a report.
    engine::InstallStopSignals();
    // Shared: in the browser the run outlives this function. Its scenes are known before the
    // command line is read, which names one.
    const auto worldOwner = std::make_shared<engine::World>();
    engine::World& world = *worldOwner;
    RegisterScenes(world.Scenes());

    std::string out;
    std::string err;
    ParseResult parsed = ParseCommandLine(args, world.Scenes().RegisteredNames(), out, err);
    std::cout << out;
    std::cerr << err;
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    AppOptions& options = parsed.options;

    // Without a display, --screenshot, --input and --replay render offscreen (they say what
    // to play); anything else plays the demo.
    const bool demo = !options.headless && !HasDisplay() && options.screenshotFile.empty() &&
                      options.inputFile.empty() && options.replayFile.empty();
    if (!options.headless && !HasDisplay() && !demo) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    const std::string folder =
        engine::DataFolder(options.dataDir.empty() ? engine::DataFolder::DefaultPath()
                                                   : options.dataDir)
            .Path();
    // Before anything reads or writes the folder: a second copy would undo this one's progress.
    std::string lockError;
    const engine::FolderLock lock = engine::FolderLock::Acquire(folder, lockError);
    if (!lock.Held()) {
        engine::LogError("data", lockError);
        return 1;
    }
    if (RefuseOwnFile("--report", options.reportFile, folder) ||
        RefuseOwnFile("--record", options.recordFile, folder) ||
        RefuseOwnFile("--screenshot", options.screenshotFile, folder)) {
        return 2;
    }
    if (!options.sceneDataDir.empty()) {
        world.Scenes().SetDataFolder(options.sceneDataDir);
    }
    const std::string sceneData = SceneDataHash(world.Scenes().DataFolder());
    if (!options.replayFile.empty()) {
        Recording recording;
        std::string error;
        if (!LoadRecording(options.replayFile, recording, error)) {
            engine::LogError("replay", error);
            return 2;
        }
        if (recording.sceneData != sceneData) {
            engine::LogError("replay", options.replayFile + " was recorded on other scene data (" +
                                           recording.sceneData + "; the data in " +
                                           world.Scenes().DataFolder() + " is " + sceneData +
                                           "), so it would not play the same");
            return 2;
        }
        // The recording's own scene, started as it was; a different one asked for by name
        // could not play the same.
        if (options.scene != AppOptions().scene && options.scene != recording.scene) {
            engine::LogError("replay", options.replayFile + " was recorded in the scene " +
                                           recording.scene + ", not " + options.scene);
            return 2;
        }
        if (!world.Scenes().IsRegistered(recording.scene)) {
            engine::LogError("replay", options.replayFile + " names no scene of this game (" +
                                           recording.scene.substr(0, 100) + ")");
            return 2;
        }
        options.scene = recording.scene;
        options.autostart = recording.autostart.value_or(options.autostart);
        options.seed = recording.seed;
        options.seedGiven = true;
        options.inputEvents = std::move(recording.input);
        if (options.frames == 0) {
            options.frames = static_cast<int>(recording.frames);
        }
    }
    const uint32_t seed =
        options.seedGiven ? options.seed : static_cast<uint32_t>(std::time(nullptr));
    SetUpServices(world, options, folder, seed);
    // The sounds made by an earlier run, so this one need not synthesize them again; then the
    // clips, the sprites and the fonts, made while the window opens.
    engine::SynthCache::UseFolder(engine::SynthCache::DefaultFolder());
    StartupWork startup(options.scene);

    if (options.autoplay || demo) {
        world.Service<engine::Input>().SetFeeder(
            [&world, pilot = Autopilot()](engine::Input& input) mutable {
                pilot.Feed(world, input);
            });
    }
    std::vector<engine::Input::FedEvent> fed;
    if (!options.recordFile.empty()) {
        world.Service<engine::Input>().RecordInto(&fed);
    }
    RunSummary summary;
    summary.scene = options.scene;
    auto wallStart = std::chrono::steady_clock::now();
    int status;
    if (options.headless) {
        status = RunHeadless(world, options, summary);
    } else if (demo) {
        status = RunDemo(world, options, summary);
    } else {
        engine::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fullscreen = options.fullscreen;
        window.frames = options.frames;
        window.screenshotPath = options.screenshotFile;
        window.scene = options.scene;
        if (!options.inputEvents.empty()) {
            window.beforeFrame = [events = options.inputEvents](uint64_t frame, uint32_t windowId) {
                PushSdlEvents(events, frame, windowId);
            };
        }
        window.uncapped = options.uncapped;
        window.fixedStep = options.fixedStep;
        window.startedAt = started;
#ifdef __EMSCRIPTEN__
        // From here the page's frame loop drives the run, and this returns at once: the
        // recording, which would be written after the run, is given up.
        world.Service<engine::Input>().RecordInto(nullptr);
        return StartInBrowser(worldOwner, window);
#endif
        engine::WindowRunTimes times;
        status = engine::RunWindowed(world, window, &times);
        summary.firstFrameSeconds = times.firstFrameSeconds;
        summary.framesPerSecond = times.framesPerSecond;
        summary.frames = static_cast<long>(world.Clock().frameCount);
        summary.simulatedSeconds = world.Clock().gameTime;
    }
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // Progress first: the report is worth less, and must never be written while the progress
    // is still unsaved.
    engine::PrefsStore& prefs = world.Service<engine::PrefsStore>();
    const bool saved = prefs.FlushIfDirty();
    if (!saved) {
        engine::LogError("prefs", "this run's progress could not be saved to " + prefs.FilePath() +
                                      "; see the warning above");
        status = status == 0 ? 1 : status;
    }
    if (!options.recordFile.empty()) {
        world.Service<engine::Input>().RecordInto(nullptr);
        const int height = world.Service<engine::RenderWorld>().ScreenSize().y;
        const Recording recording{seed,           sceneData,
                                  summary.frames, ScriptOf(fed, height),
                                  options.scene,  options.autostart};
        std::string error;
        if (!WriteRecording(options.recordFile, recording, error)) {
            engine::LogError("record", error);
            status = status == 0 ? 1 : status;
        }
    }
    if (!options.reportFile.empty()) {
        std::string error;
        if (!WriteReport(options.reportFile, summary, world, error)) {
            engine::LogError("report", error);
            status = status == 0 ? 1 : status;
        }
    }
    if (options.headless) {
        // After a report or a recording sent to standard output, the line would spoil its JSON.
        const bool taken =
            IsStandardOutput(options.reportFile) || IsStandardOutput(options.recordFile);
        (taken ? std::cerr : std::cout) << SummaryLine(summary) << "\n";
    }
    startup.Join();
    std::string cacheError;
    if (!engine::SynthCache::Save(cacheError)) {
        engine::LogWarning("audio",
                           "the synthesized sounds are not kept for the next start: " + cacheError);
    }
    // A run stopped by a signal whose progress was lost ends as a failure, as any lost save
    // does; the error above has said so.
    if (const int signal = engine::StopSignalReceived(); signal != 0) {
        if (saved) {
            engine::LogInfo("stairhop",
                            "stopped by signal " + std::to_string(signal) + " after saving");
            status = 128 + signal;
        } else {
            status = 1;
        }
    }
    return status;
}

}  // namespace app
