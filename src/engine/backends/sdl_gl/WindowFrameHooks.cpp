#include "engine/backends/sdl_gl/WindowFrameHooks.h"

#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/backends/sdl_gl/SdlInputMap.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

WindowFrameHooks::WindowFrameHooks(World& world, GlWindow& window, RenderBackend& backend)
    : world(world), window(window), backend(backend), pause(world) {}

void WindowFrameHooks::PollInput() {
    Input& input = world.Service<Input>();
    input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Handle(event);
    }
    input.Feed();
}

void WindowFrameHooks::Handle(const SDL_Event& event) {
    using Reason = BackgroundPause::Reason;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitRequested = true;
            break;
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
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        default:
            // A new size needs nothing here: each frame reads the drawable size afresh.
            break;
    }
}

void WindowFrameHooks::HandleKey(const SDL_KeyboardEvent& event, bool pressed) {
    if (event.repeat) {
        return;
    }
    if (pressed && IsFullscreenToggle(event.keysym.sym, event.keysym.mod)) {
        window.SetFullscreen(!window.IsFullscreen());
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
        primaryFinger.reset();
    }
}

glm::vec2 WindowFrameHooks::MousePointer(int x, int y) const {
    return WindowToPointer({static_cast<float>(x), static_cast<float>(y)}, window.WindowSize(),
                           window.DrawableSize());
}

void WindowFrameHooks::Render() {
    RenderWorld::RenderFrame(world, backend);
}

void WindowFrameHooks::EndOfFrame() {
    world.Service<ScreenCapture>().WritePending(backend);
    if (!finalScreenshot.empty() && (lastFrame || quitRequested)) {
        std::string error;
        finalScreenshotSaved = ScreenCapture::SaveFrame(backend, finalScreenshot, error);
        if (!finalScreenshotSaved) {
            LogError("screenshot", "could not save " + finalScreenshot + " (" + error + ")");
        }
        finalScreenshot.clear();
    }
    backend.Present();
}

}  // namespace engine
