/*
 * Runs a world in a window until a frame limit, a quit request or a stop signal ends it. Start
 * opens the window, then the render backend that needs it, then audio and the hooks, and loads the
 * scene last. The caller repeats Step, sleeping until NextStart between calls, until it returns
 * false. Step either holds the world still during a pause or goes on to Frame, which advances it
 * once; End then fixes the times and the exit status.
 */
#include "engine/backends/sdl_gl/RunWindowed.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/backends/sdl_gl/GlRenderBackend.h"
#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/backends/sdl_gl/SdlMixerAudioBackend.h"
#include "engine/backends/sdl_gl/WindowFrameHooks.h"
#include "engine/core/Log.h"
#include "engine/platform/StopSignal.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A time already past returns at once, so a late frame is not delayed further. `when` must come
// from WindowedRun::Now, as both are seconds on the same steady clock.
void SleepUntil(double when) {
    const double wait = when - WindowedRun::Now();
    if (wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

bool OnOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// Searches within the value instead of comparing it whole, since the variable may list several
// drivers.
bool OffscreenAskedFor() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && std::strstr(asked, "offscreen");
}

// How long one turn of the held loop waits for an event before it redraws the paused frame.
constexpr double HOLD_WAIT_SECONDS = 1.0 / 30.0;

// A limit given in the options wins, and zero means none. Offscreen there is no window to close,
// so a run without a limit gets the default one. Call it after the window is open, when the driver
// is known.
int FrameLimit(const WindowOptions& options) {
    if (options.frames > 0 || !OnOffscreenDriver()) {
        return options.frames;
    }
    LogInfo("window", "offscreen driver: stopping after " +
                          std::to_string(OFFSCREEN_DEFAULT_FRAMES) + " frames (see --frames)");
    return OFFSCREEN_DEFAULT_FRAMES;
}

// The floor of 1 prevents a division by zero; a target of 60 gives steps of 1/60 second.
float FixedStep(World& world) {
    return 1.0f / static_cast<float>(std::max(1, world.Clock().targetFrameRate));
}

double Seconds(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

double WindowedRun::Now() {
    return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count();
}

WindowedRun::WindowedRun(World& world, const WindowOptions& options)
    : world(world), options(options), pacer(Now()) {
    // A default time point means the caller gave no start time, so the time to the first frame is
    // counted from here.
    if (this->options.startedAt == SteadyClock::time_point{}) {
        this->options.startedAt = SteadyClock::now();
    }
}

// On failure returns nullptr with `status` as the exit code: 2 when no display could be opened, 1
// otherwise. The early returns destroy the half-built run, so the destructor must cope with
// members not yet set.
std::unique_ptr<WindowedRun> WindowedRun::Start(World& world, const WindowOptions& options,
                                                int& status) {
    std::unique_ptr<WindowedRun> run(new WindowedRun(world, options));
    status = 1;
    std::string error;
    // SIGINT and SIGTERM are the program's own (see StopSignal.h), not turned into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    run->window = GlWindow::Open({.width = options.width,
                                  .height = options.height,
                                  .fullscreen = options.fullscreen,
                                  .vsync = !options.uncapped},
                                 error);
    if (!run->window) {
        LogError("window", "could not open the game window: " + error);
        return nullptr;
    }
    // NOTE: SDL falls back to its offscreen driver by itself when no display answers (a stale
    // DISPLAY), which would run the game where nobody sees it.
    if (OnOffscreenDriver() && !OffscreenAskedFor() && options.screenshotPath.empty()) {
        LogError("window",
                 "no display could be opened; run stairhop in a desktop session, or use "
                 "--headless (no window) or --screenshot FILE (renders offscreen)");
        status = 2;
        return nullptr;
    }
    run->backend = GlRenderBackend::Create(*run->window, error);
    if (!run->backend) {
        LogError("render", error);
        return nullptr;
    }
    LogInfo("render", run->window->Description());

    auto audio = std::make_shared<SdlMixerAudioBackend>();
    audio->Open();
    world.Service<Audio>().SetBackend(audio);

    run->hooks = std::make_unique<WindowFrameHooks>(world, *run->window, *run->backend);
    world.SetHooks(run->hooks.get());
    if (const Result loaded = world.Scenes().LoadNow(options.scene); !loaded) {
        LogError("scene", loaded.Error());
        return nullptr;
    }
    run->hooks->SetFinalScreenshot(options.screenshotPath);
    run->frameLimit = FrameLimit(options);
    // Started anew after the scene has loaded, so that loading time is not measured as part of the
    // first frame.
    run->pacer = FramePacer(Now());
    run->nextStart = Now();
    status = 0;
    return run;
}

WindowedRun::~WindowedRun() {
    // Hooks exist only once the audio backend has been set as well, so this one check covers both.
    // The world outlives the run and must not keep a pointer to the hooks.
    if (hooks) {
        world.SetHooks(nullptr);
        world.Service<Audio>().SetBackend(nullptr);
    }
}

WindowRunTimes WindowedRun::Times() const {
    WindowRunTimes now = times;
    // The first frame's end starts the clock, so that frame is not counted: 61 frames shown with 2
    // seconds since the first give 30 per second. Once the run is over the stored figures are
    // returned unchanged.
    if (!over && frame > 1) {
        now.framesPerSecond = (frame - 1) / Seconds(firstShown, SteadyClock::now());
    }
    return now;
}

bool WindowedRun::Step(double holdWaitSeconds) {
    if (over) {
        return false;
    }
    hooks->PollWindowEvents();
    if (hooks->Holding()) {
        // No step while the pause holds: the world stays exactly as it was.
        hooks->HoldFrame(holdWaitSeconds);
        if (hooks->QuitRequested()) {
            status = hooks->FinalScreenshotSaved() ? 0 : 1;
            over = true;
            return false;
        }
        // Asked again because the hold may have ended during HoldFrame. If it goes on, the next
        // start is now: HoldFrame was given the wait, so the caller should not sleep on top of it.
        if (hooks->Holding()) {
            nextStart = Now();
            return true;
        }
        // Going on takes one ordinary step, not the time spent away.
        pacer.Restart(Now(), world.Clock().targetFrameRate);
    }
    return Frame();
}

bool WindowedRun::Frame() {
    ++frame;
    // A stop signal makes the next frame the last: it ends whole, with the final screenshot.
    const bool last = (frameLimit > 0 && frame >= frameLimit) || StopSignalReceived() != 0;
    // Marked before the world steps, so the hooks know while this frame is being made that it is
    // the last.
    if (last) {
        hooks->MarkLastFrame();
    }
    if (options.beforeFrame) {
        options.beforeFrame(static_cast<uint64_t>(frame), SDL_GetWindowID(window->Handle()));
    }
    // The pacer is told of every frame, even when a fixed step replaces the time it measured.
    const float measured = pacer.BeginFrame(Now());
    world.Step(options.fixedStep ? FixedStep(world) : measured);
    if (frame == 1) {
        firstShown = SteadyClock::now();
        times.firstFrameSeconds = Seconds(options.startedAt, firstShown);
    }
    if (world.Scenes().LoadFailed()) {
        // The player keeps playing the scene they were in.
        LogError("scene", world.Scenes().LastError());
    }
    if (options.afterFrame) {
        options.afterFrame(world, frame);
    }
    // Quit is asked about after the step, so a request made during the frame ends the run without
    // starting another.
    if (last || hooks->QuitRequested()) {
        return End();
    }
    nextStart = pacer.NextStart(Now(), options.uncapped ? 0 : world.Clock().targetFrameRate);
    return true;
}

// The order matters: Finish comes first so that outstanding drawing counts toward the frame rate,
// and Times must run before `over` is set, as it works out the rate only while the run is going. A
// final screenshot that was not saved makes the status 1.
bool WindowedRun::End() {
    backend->Finish();
    times = Times();
    status = hooks->FinalScreenshotSaved() ? 0 : 1;
    over = true;
    return false;
}

int RunWindowed(World& world, const WindowOptions& options, WindowRunTimes* times) {
    int status = 0;
    std::unique_ptr<WindowedRun> run = WindowedRun::Start(world, options, status);
    if (!run) {
        return status;
    }
    while (run->Step(HOLD_WAIT_SECONDS)) {
        SleepUntil(run->NextStart());
    }
    // `times` may be null, and it is left untouched when the start fails.
    if (times) {
        *times = run->Times();
    }
    return run->Status();
}

}  // namespace engine
