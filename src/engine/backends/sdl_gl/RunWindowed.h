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
// Returns the exit status: 0; 1 when no window could be opened, the first scene did not load or
// the screenshot could not be written; 2 when SDL found no display and would have run the game
// offscreen unasked (each with one message).
#include <cstdint>
#include <functional>
#include <string>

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
};

inline constexpr int OFFSCREEN_DEFAULT_FRAMES = 120;

int RunWindowed(World& world, const WindowOptions& options);

}  // namespace engine
