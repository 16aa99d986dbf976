#pragma once
// Frame hooks of a windowed run.
//
// PollInput: SDL's events since the last frame. The left mouse button and the first finger
// down are the primary pointer; the arrow keys, space, enter and escape go to the keyboard
// state; F11 or Alt+Enter switch fullscreen; losing focus, minimizing or going to the
// background pause the game (BackgroundPause); closing the window asks the loop to stop.
// Render: the World's frame on the GL backend. EndOfFrame: screenshots asked for in the frame
// (ScreenCapture) and the run's own last-frame picture are written, then the frame is shown.
//
// While the pause holds, the loop does not step the World: it calls HoldFrame instead, which
// waits for events, shows "Paused" over the last frame once the window is back, and lets the
// game go on at a tap, a click or Space (that press, and its release, stay the pause's own),
// after a count-down drawn over the same frame. During the count-down only the window's own
// events are taken: the player's input waits in SDL's queue for the first step, so a finger
// put down while the numbers run is the game's press. Where the game does not hold on return
// (a menu), the window coming back goes on at once and its first click is the game's.
#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/backends/sdl_gl/BackgroundPause.h"
#include "engine/backends/sdl_gl/PausedOverlay.h"
#include "engine/core/World.h"

namespace engine {

class GlWindow;
class RenderBackend;

class WindowFrameHooks final : public FrameHooks {
public:
    WindowFrameHooks(World& world, GlWindow& window, RenderBackend& backend);

    void PollInput() override;
    void Render() override;
    void EndOfFrame() override;

    // Handles one event as PollInput does (tests push theirs through here or through SDL).
    void Handle(const SDL_Event& event);
    // Before a step: the window's own events (focus, minimize, quit) waiting in SDL's queue, so
    // that a step never begins after the player looked away. Input events stay queued for
    // PollInput.
    void PollWindowEvents();
    // One turn of the loop while Holding(): waits up to `maxWaitSeconds` for events, handles
    // them, and shows the last frame with the "Paused" card when the window can be seen. A
    // stop signal (StopSignal.h) received meanwhile asks to quit, as closing the window does.
    void HoldFrame(double maxWaitSeconds);
    // The last frame with the "Paused" card over it, not yet shown.
    void DrawPausedFrame();

    // The steady clock of the count-down, in seconds (tests give their own).
    void SetClock(std::function<double()> clock) { now = std::move(clock); }

    [[nodiscard]] bool QuitRequested() const { return quitRequested; }
    // The frame in which the run ends (this one, when MarkLastFrame was called, or the one in
    // which the window was closed) is also written to `path` as a PNG.
    void SetFinalScreenshot(std::string path) { finalScreenshot = std::move(path); }
    void MarkLastFrame() { lastFrame = true; }
    // False when the final screenshot could not be written.
    [[nodiscard]] bool FinalScreenshotSaved() const { return finalScreenshotSaved; }
    [[nodiscard]] bool Away() const { return pause.Away(); }
    // The World must not be stepped (away, or back and waiting for the player).
    [[nodiscard]] bool Holding() const { return pause.Holding(); }
    [[nodiscard]] bool CountingDown() const { return pause.CountingDown(); }

private:
    void HandleWindow(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event, bool pressed);
    void HandleMouseButton(const SDL_MouseButtonEvent& event, bool pressed);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    [[nodiscard]] glm::vec2 MousePointer(int x, int y) const;
    // Input events while the pause holds: a press goes on; nothing reaches the game.
    void HandleWhileHolding(const SDL_Event& event);
    void SaveFinalScreenshotIfDue();
    void HoldCountingDown(double maxWaitSeconds);

    World& world;
    GlWindow& window;
    RenderBackend& backend;
    std::function<double()> now;
    BackgroundPause pause;
    PausedOverlay pausedOverlay;
    // The press that went on from the pause: its release is not the game's either.
    enum class Swallow { None, Pointer, Finger, Space } swallowRelease = Swallow::None;
    bool quitRequested = false;
    std::optional<SDL_FingerID> primaryFinger;
    std::string finalScreenshot;
    bool lastFrame = false;
    bool finalScreenshotSaved = true;
};

}  // namespace engine
