#include "engine/backends/sdl_gl/WindowFrameHooks.h"

#include <algorithm>
#include <chrono>

#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/backends/sdl_gl/SdlInputMap.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

WindowFrameHooks::WindowFrameHooks(World& world, GlWindow& window, RenderBackend& backend)
    : world(world), window(window), backend(backend), now(SteadySeconds), pause(world) {
    // SDL drops a click that arrives with the focus (on X11, within 10 ms of it): the press
    // that brings the window back, often the start of a drag, would never reach the game and
    // its moves would read as a hover. It is read at each click, so setting it here is enough.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

void WindowFrameHooks::PollInput() {
    Input& input = world.Service<Input>();
    // Events are handed over between BeginFrame and Feed, so all that is queued by now belongs to
    // this frame.
    input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
    }
    input.Feed();
}

void WindowFrameHooks::PollWindowEvents() {
    // SDL_PeepEvents does not gather new events itself, so they are pumped first. It removes only
    // the types in the range; keys, mouse and fingers stay queued for PollInput.
    SDL_PumpEvents();
    SDL_Event event;
    // Quit, the app's background events and the window's events sit together at the start of
    // SDL's event numbers.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) {
        Handle(event);
    }
}

void WindowFrameHooks::HoldFrame(double maxWaitSeconds) {
    // No step comes to read it while the game holds: a kill or Ctrl+C ends the run from here,
    // saved as after a close.
    if (StopSignalReceived() != 0) {
        quitRequested = true;
        SaveFinalScreenshotIfDue();
        return;
    }
    if (pause.CountingDown()) {
        HoldCountingDown(maxWaitSeconds);
        return;
    }
    SDL_Event event;
    const int waitMs = std::max(0, static_cast<int>(maxWaitSeconds * 1000.0));
    if (SDL_WaitEventTimeout(&event, waitMs)) {
        Handle(event);
        // Once the hold ends, what follows is the game's: it stays queued for the next step's
        // poll, which reads it with the frame's fresh edges (a press read now would have lost
        // its "pressed" before any Update saw it).
        while (Holding() && !pause.CountingDown() && SDL_PollEvent(&event)) {
            Handle(event);
        }
    }
    if (quitRequested) {
        SaveFinalScreenshotIfDue();
        return;
    }
    if (!Holding() || pause.Away()) {
        return;  // going on (the next step draws), or nobody can see the window
    }
    DrawPausedFrame();
    backend.Present();
}

void WindowFrameHooks::HoldCountingDown(double maxWaitSeconds) {
    PollWindowEvents();
    if (quitRequested) {
        SaveFinalScreenshotIfDue();
        return;
    }
    pause.Tick(now());
    if (!pause.CountingDown()) {
        return;  // gone on (the next step draws), or away again
    }
    DrawPausedFrame();
    backend.Present();
    // Short waits, so that each number shows on time and the last one ends the count-down
    // within a frame.
    const double wait = std::min(maxWaitSeconds, 1.0 / 60.0);
    SDL_Delay(static_cast<Uint32>(std::max(0.0, wait * 1000.0)));
}

void WindowFrameHooks::DrawPausedFrame() {
    // The world as it stood, with the card over it; drawing moves nothing in it.
    pausedOverlay.ShowCountDown(pause.CountingDown() ? pause.CountDownNumber(now()) : 0);
    RenderWorld& render = world.Service<RenderWorld>();
    render.AddOverlay(pausedOverlay);
    RenderWorld::RenderFrame(world, backend);
    render.RemoveOverlay(pausedOverlay);
}

void WindowFrameHooks::HandleWhileHolding(const SDL_Event& event) {
    // Only a press while the "Paused" card is up goes on; one while away or counting down
    // (which reaches here only when handed over directly) is nobody's.
    if (!pause.Waiting()) {
        return;
    }
    Swallow press = Swallow::None;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                press = Swallow::Pointer;
            }
            break;
        case SDL_FINGERDOWN:
            press = Swallow::Finger;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_SPACE && !event.key.repeat) {
                press = Swallow::Space;
            }
            break;
        default:
            break;
    }
    if (press != Swallow::None) {
        swallowRelease = press;
        pause.GoOn(now());
    }
}

void WindowFrameHooks::Handle(const SDL_Event& event) {
    using Reason = BackgroundPause::Reason;
    // Only input is held back. Window, app and quit events go on to the switch below, or the pause
    // could not learn that the player is back.
    const bool input = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                       event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN ||
                       event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
    if (input && Holding()) {
        HandleWhileHolding(event);
        return;
    }
    // The game never saw the press that ended the pause, so it must not see that press's release
    // either. Only the matching kind is dropped, and only once: while a finger's release is
    // awaited, a mouse release passes.
    if (swallowRelease != Swallow::None) {
        const Swallow release =
            event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT
                ? Swallow::Pointer
            : event.type == SDL_FINGERUP                                    ? Swallow::Finger
            : event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_SPACE ? Swallow::Space
                                                                            : Swallow::None;
        if (release != Swallow::None && release == swallowRelease) {
            swallowRelease = Swallow::None;
            return;
        }
    }
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitRequested = true;
            break;
        // Background, lost focus and minimizing are separate reasons, each set and cleared by its
        // own events, so the end of one does not clear another.
        case SDL_APP_WILLENTERBACKGROUND:
            pause.Set(Reason::Background, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause.Set(Reason::Background, false);
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Touches also arrive as mouse events; the finger events carry them already.
            if (event.motion.which != SDL_TOUCH_MOUSEID && !primaryFinger) {
                world.Service<Input>().PointerMove(MousePointer(event.motion.x, event.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        default:
            break;
    }
}

void WindowFrameHooks::HandleWindow(const SDL_WindowEvent& event) {
    using Reason = BackgroundPause::Reason;
    // Another window of the process (a closed probe window, say) is not the game's.
    if (event.windowID != 0 && event.windowID != SDL_GetWindowID(window.Handle())) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pause.Set(Reason::FocusLost, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause.Set(Reason::FocusLost, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            pause.Set(Reason::Minimized, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            pause.Set(Reason::Minimized, false);
            break;
        // SDL adds its own quit event only when the last window closes, so closing the game's
        // window counts as a quit by itself.
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        default:
            // A new size needs nothing here: each frame reads the drawable size afresh.
            break;
    }
}

void WindowFrameHooks::HandleKey(const SDL_KeyboardEvent& event, bool pressed) {
    // Dropped before the toggle check, so holding F11 switches once and does not flicker.
    if (event.repeat) {
        return;
    }
    if (pressed && IsFullscreenToggle(event.keysym.sym, event.keysym.mod)) {
        window.SetFullscreen(!window.IsFullscreen());
        // Returning here keeps the Enter of Alt+Enter from reaching the game as a key press.
        return;
    }
    if (const std::optional<Key> key = GameKey(event.keysym.sym)) {
        Input& input = world.Service<Input>();
        if (pressed) {
            input.KeyPress(*key);
        } else {
            input.KeyRelease(*key);
        }
    }
}

void WindowFrameHooks::HandleMouseButton(const SDL_MouseButtonEvent& event, bool pressed) {
    // While a finger steers, the real mouse is ignored too, so the pointer has one source at a
    // time.
    if (event.button != SDL_BUTTON_LEFT || event.which == SDL_TOUCH_MOUSEID || primaryFinger) {
        return;
    }
    Input& input = world.Service<Input>();
    const glm::vec2 at = MousePointer(event.x, event.y);
    if (pressed) {
        input.PointerPress(at);
    } else {
        input.PointerRelease(at);
    }
}

void WindowFrameHooks::HandleFinger(const SDL_TouchFingerEvent& event) {
    if (event.type == SDL_FINGERDOWN && !primaryFinger) {
        primaryFinger = event.fingerId;
    }
    // With no primary finger the empty optional differs from every id, so moves and lifts of a
    // finger whose press was not taken, such as the one that ended the pause, stop here.
    if (primaryFinger != event.fingerId) {
        return;  // a second finger does not steer
    }
    Input& input = world.Service<Input>();
    const glm::vec2 at = TouchToPointer({event.x, event.y}, window.DrawableSize());
    if (event.type == SDL_FINGERDOWN) {
        input.PointerPress(at);
    } else if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(at);
    } else {
        input.PointerRelease(at);
        // Lifting frees the place, and the next finger to go down steers.
        primaryFinger.reset();
    }
}

// Both sizes are read at each event, so a resize needs no stored scale to be updated.
glm::vec2 WindowFrameHooks::MousePointer(int x, int y) const {
    return WindowToPointer({static_cast<float>(x), static_cast<float>(y)}, window.WindowSize(),
                           window.DrawableSize());
}

void WindowFrameHooks::Render() {
    RenderWorld::RenderFrame(world, backend);
}

void WindowFrameHooks::EndOfFrame() {
    // Both captures read the drawn frame, so they come before Present, after which the back
    // buffer's contents are no longer certain.
    world.Service<ScreenCapture>().WritePending(backend);
    SaveFinalScreenshotIfDue();
    backend.Present();
}

void WindowFrameHooks::SaveFinalScreenshotIfDue() {
    if (!finalScreenshot.empty() && (lastFrame || quitRequested)) {
        std::string error;
        finalScreenshotSaved = ScreenCapture::SaveFrame(backend, finalScreenshot, error);
        if (!finalScreenshotSaved) {
            LogError("screenshot", "could not save " + finalScreenshot + " (" + error + ")");
        }
        // Cleared whether or not the save worked, so it is tried once and a failure is logged
        // once. The result stays in finalScreenshotSaved for the exit status.
        finalScreenshot.clear();
    }
}

}  // namespace engine
