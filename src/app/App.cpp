#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

using Clock = std::chrono::steady_clock;

// The exit status a step ends the program with at once; nothing when the run goes on.
using Stop = std::optional<int>;

// What the steps of one run hand on to each other.
struct Launch {
    AppOptions options;
    // No display and nothing asked for that says what to play: the autopilot demo.
    bool demo = false;
    std::string folder;     // the data folder, locked
    std::string sceneData;  // the digest of the scene data the run plays on
    uint32_t seed = 0;
};

// How the run ends so far: its exit status, and whether its progress was saved.
struct Ending {
    int status = 0;
    bool saved = true;

    // A failure after the run turns success into status 1 and keeps any other status.
    void Fail() { status = status == 0 ? 1 : status; }
};

Stop ParseOptions(const std::vector<std::string>& args, engine::SceneManager& scenes,
                  Launch& launch) {
    std::string out;
    std::string err;
    ParseResult parsed = ParseCommandLine(args, scenes.RegisteredNames(), out, err);
    std::cout << out;
    std::cerr << err;
    if (parsed.exitCode) {
        return parsed.exitCode;
    }
    launch.options = std::move(parsed.options);
    return std::nullopt;
}

// Without a display, --screenshot, --input and --replay render offscreen (they say what to
// play); anything else plays the demo.
void ChooseScreen(Launch& launch) {
    const AppOptions& options = launch.options;
    launch.demo = !options.headless && !HasDisplay() && options.screenshotFile.empty() &&
                  options.inputFile.empty() && options.replayFile.empty();
    if (!options.headless && !HasDisplay() && !launch.demo) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
}

Stop OpenDataFolder(Launch& launch, engine::FolderLock& lock) {
    const AppOptions& options = launch.options;
    launch.folder = engine::DataFolder(options.dataDir.empty() ? engine::DataFolder::DefaultPath()
                                                               : options.dataDir)
                        .Path();
    // Before anything reads or writes the folder: a second copy would undo this one's progress.
    std::string lockError;
    lock = engine::FolderLock::Acquire(launch.folder, lockError);
    if (!lock.Held()) {
        engine::LogError("data", lockError);
        return 1;
    }
    if (RefuseOwnFile("--report", options.reportFile, launch.folder) ||
        RefuseOwnFile("--record", options.recordFile, launch.folder) ||
        RefuseOwnFile("--screenshot", options.screenshotFile, launch.folder)) {
        return 2;
    }
    return std::nullopt;
}

void UseSceneData(engine::SceneManager& scenes, Launch& launch) {
    if (!launch.options.sceneDataDir.empty()) {
        scenes.SetDataFolder(launch.options.sceneDataDir);
    }
    launch.sceneData = SceneDataHash(scenes.DataFolder());
}

// A replay plays on its recording's seed, input, frame count and scene, started as it was;
// one that could not play the same is refused.
Stop LoadReplay(engine::SceneManager& scenes, Launch& launch) {
    AppOptions& options = launch.options;
    if (options.replayFile.empty()) {
        return std::nullopt;
    }
    Recording recording;
    std::string error;
    if (!LoadRecording(options.replayFile, recording, error)) {
        engine::LogError("replay", error);
        return 2;
    }
    if (recording.sceneData != launch.sceneData) {
        engine::LogError("replay", options.replayFile + " was recorded on other scene data (" +
                                       recording.sceneData + "; the data in " +
                                       scenes.DataFolder() + " is " + launch.sceneData +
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
    if (!scenes.IsRegistered(recording.scene)) {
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
    return std::nullopt;
}

void SetUpWorld(engine::World& world, Launch& launch) {
    const AppOptions& options = launch.options;
    launch.seed = options.seedGiven ? options.seed : static_cast<uint32_t>(std::time(nullptr));
    SetUpServices(world, options, launch.folder, launch.seed);
    // The sounds made by an earlier run, so this one need not synthesize them again.
    engine::SynthCache::UseFolder(engine::SynthCache::DefaultFolder());
}

// The autopilot steers the autoplay and the demo; a run that is recorded keeps what it was fed.
void FeedInput(engine::World& world, const Launch& launch,
               std::vector<engine::Input::FedEvent>& fed) {
    if (launch.options.autoplay || launch.demo) {
        world.Service<engine::Input>().SetFeeder(
            [&world, pilot = Autopilot()](engine::Input& input) mutable {
                pilot.Feed(world, input);
            });
    }
    if (!launch.options.recordFile.empty()) {
        world.Service<engine::Input>().RecordInto(&fed);
    }
}

bool InWindow(const Launch& launch) {
    return !launch.options.headless && !launch.demo;
}

engine::WindowOptions WindowOf(const AppOptions& options, Clock::time_point started) {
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
    return window;
}

int PlayInWindow(engine::World& world, const AppOptions& options, Clock::time_point started,
                 RunSummary& summary) {
    engine::WindowRunTimes times;
    const int status = engine::RunWindowed(world, WindowOf(options, started), &times);
    summary.firstFrameSeconds = times.firstFrameSeconds;
    summary.framesPerSecond = times.framesPerSecond;
    summary.frames = static_cast<long>(world.Clock().frameCount);
    summary.simulatedSeconds = world.Clock().gameTime;
    return status;
}

// Plays the run to its end: headless, the demo, or in a window.
int Play(engine::World& world, const Launch& launch, Clock::time_point started,
         RunSummary& summary) {
    const AppOptions& options = launch.options;
    summary.scene = options.scene;
    const auto wallStart = Clock::now();
    int status;
    if (options.headless) {
        status = RunHeadless(world, options, summary);
    } else if (InWindow(launch)) {
        status = PlayInWindow(world, options, started, summary);
    } else {
        status = RunDemo(world, options, summary);
    }
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return status;
}

// Progress first: the report is worth less, and must never be written while the progress is
// still unsaved.
void SaveProgress(engine::World& world, Ending& ending) {
    engine::PrefsStore& prefs = world.Service<engine::PrefsStore>();
    ending.saved = prefs.FlushIfDirty();
    if (!ending.saved) {
        engine::LogError("prefs", "this run's progress could not be saved to " + prefs.FilePath() +
                                      "; see the warning above");
        ending.Fail();
    }
}

void WriteOutputs(engine::World& world, const Launch& launch,
                  const std::vector<engine::Input::FedEvent>& fed, const RunSummary& summary,
                  Ending& ending) {
    const AppOptions& options = launch.options;
    if (!options.recordFile.empty()) {
        world.Service<engine::Input>().RecordInto(nullptr);
        const int height = world.Service<engine::RenderWorld>().ScreenSize().y;
        const Recording recording{launch.seed,           launch.sceneData, summary.frames,
                                  ScriptOf(fed, height), options.scene,    options.autostart};
        std::string error;
        if (!WriteRecording(options.recordFile, recording, error)) {
            engine::LogError("record", error);
            ending.Fail();
        }
    }
    if (!options.reportFile.empty()) {
        std::string error;
        if (!WriteReport(options.reportFile, summary, world, error)) {
            engine::LogError("report", error);
            ending.Fail();
        }
    }
    if (options.headless) {
        // After a report or a recording sent to standard output, the line would spoil its JSON.
        const bool taken =
            IsStandardOutput(options.reportFile) || IsStandardOutput(options.recordFile);
        (taken ? std::cerr : std::cout) << SummaryLine(summary) << "\n";
    }
}

int Finish(StartupWork& startup, const Ending& ending) {
    startup.Join();
    std::string cacheError;
    if (!engine::SynthCache::Save(cacheError)) {
        engine::LogWarning("audio",
                           "the synthesized sounds are not kept for the next start: " + cacheError);
    }
    // A run stopped by a signal whose progress was lost ends as a failure, as any lost save
    // does; the error above has said so.
    if (const int signal = engine::StopSignalReceived(); signal != 0) {
        if (!ending.saved) {
            return 1;
        }
        engine::LogInfo("stairhop",
                        "stopped by signal " + std::to_string(signal) + " after saving");
        return 128 + signal;
    }
    return ending.status;
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    const auto started = Clock::now();
    // First of all: a signal during the start must still end with a save and a report.
    engine::InstallStopSignals();
    // Shared: in the browser the run outlives this function. Its scenes are known before the
    // command line is read, which names one.
    const auto worldOwner = std::make_shared<engine::World>();
    engine::World& world = *worldOwner;
    RegisterScenes(world.Scenes());

    Launch launch;
    if (const Stop stop = ParseOptions(args, world.Scenes(), launch)) {
        return *stop;
    }
    ChooseScreen(launch);
    engine::FolderLock lock;
    if (const Stop stop = OpenDataFolder(launch, lock)) {
        return *stop;
    }
    UseSceneData(world.Scenes(), launch);
    if (const Stop stop = LoadReplay(world.Scenes(), launch)) {
        return *stop;
    }
    SetUpWorld(world, launch);
    // The clips, the sprites and the fonts, made while the window opens.
    StartupWork startup(launch.options.scene);
    std::vector<engine::Input::FedEvent> fed;
    FeedInput(world, launch, fed);
#ifdef __EMSCRIPTEN__
    if (InWindow(launch)) {
        // From here the page's frame loop drives the run, and this returns at once: the
        // recording, which would be written after the run, is given up.
        world.Service<engine::Input>().RecordInto(nullptr);
        return StartInBrowser(worldOwner, WindowOf(launch.options, started));
    }
#endif

    RunSummary summary;
    Ending ending{Play(world, launch, started, summary)};
    SaveProgress(world, ending);
    WriteOutputs(world, launch, fed, summary, ending);
    return Finish(startup, ending);
}

}  // namespace app
