#pragma once
// The windowed run: a window with its GL renderer, SDL_mixer sound, and the frame loop.
//
// Loads `scene`, then steps the World once a frame by the real time since the previous frame
// (at most 1/3 s), never faster than the World's target frame rate, until the window is
// closed or `frames` frames have run. With `screenshotPath`, the last frame is also saved as a
// PNG. On SDL's offscreen driver nobody can close the window, so a run without a frame count
// stops after OFFSCREEN_DEFAULT_FRAMES.
//
// A scene load that fails during the run is logged and the current scene goes on.
//
// With `uncapped` (for benchmarks) there is no vsync and no frame-rate cap: frames follow each
// other as fast as they can be drawn, and the game runs faster than real time.
//
// Returns the exit status: 0; 1 when no window could be opened, the first scene did not load or
// the screenshot could not be written; 2 when SDL found no display and would have run the game
// offscreen unasked (each with one message).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/sdl_gl/FramePacer.h"
#include "engine/core/World.h"

namespace engine {

struct WindowOptions {
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    int frames = 0;  // 0: until the window is closed
    std::string screenshotPath;
    std::string scene;
    // Called after every frame, with the frame's number (from 1).
    std::function<void(World&, int)> afterFrame;
    // Called at the start of each frame (counted from 1), before its input is polled: scripted
    // input pushes its events onto SDL's queue here.
    std::function<void(uint64_t frame, uint32_t windowId)> beforeFrame;
    bool uncapped = false;
    // Each frame steps by one period of the target frame rate, not by the time it took.
    bool fixedStep = false;
    // When the program started, for the time to its first frame (default: when the run began).
    std::chrono::steady_clock::time_point startedAt{};
};

// How fast a windowed run went, for its report; negative when not measured (no frame shown,
// or only one).
struct WindowRunTimes {
    // From WindowOptions::startedAt to the end of the first frame's presentation.
    double firstFrameSeconds = -1.0;
    // Frames after the first, over the time from the end of the first until all were drawn.
    double framesPerSecond = -1.0;
};

inline constexpr int OFFSCREEN_DEFAULT_FRAMES = 120;

int RunWindowed(World& world, const WindowOptions& options, WindowRunTimes* times = nullptr);

class GlWindow;
class GlRenderBackend;
class WindowFrameHooks;

// The same run a turn at a time, for a caller that owns the loop: RunWindowed's loop below,
// and the browser's, which gets one call a display frame and may not block.
class WindowedRun {
public:
    // Opens the window, the renderer and the sound and loads the first scene; null, with the
    // exit status in `status`, when the run cannot start.
    static std::unique_ptr<WindowedRun> Start(World& world, const WindowOptions& options,
                                              int& status);
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;
    // Detaches the hooks, writes the stored progress and closes the sound.
    ~WindowedRun();

    // One turn: a frame, or while the pause holds one held frame, which first waits up to
    // `holdWaitSeconds` for events. False once the run is over (see Status).
    bool Step(double holdWaitSeconds);
    // When the next turn may start, on the steady clock in seconds (no later than now: at once).
    [[nodiscard]] double NextStart() const { return nextStart; }
    [[nodiscard]] int Status() const { return status; }
    // The figures so far; final once Step returned false.
    [[nodiscard]] WindowRunTimes Times() const;
    [[nodiscard]] WindowFrameHooks& Hooks() { return *hooks; }
    [[nodiscard]] GlWindow& Window() { return *window; }
    [[nodiscard]] World& RunWorld() { return world; }

    // Seconds on the steady clock, the one NextStart is on.
    static double Now();

private:
    WindowedRun(World& world, const WindowOptions& options);
    bool Frame();
    bool End();

    World& world;
    WindowOptions options;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderBackend> backend;
    std::unique_ptr<WindowFrameHooks> hooks;
    FramePacer pacer;
    int frameLimit = 0;
    int frame = 0;
    int status = 0;
    bool over = false;
    double nextStart = 0.0;
    std::chrono::steady_clock::time_point firstShown;
    WindowRunTimes times;
};

}  // namespace engine
