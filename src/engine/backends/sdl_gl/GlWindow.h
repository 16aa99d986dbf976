#pragma once
// GlWindow: the SDL window and its OpenGL context, current on the calling thread.
//
// Open asks for OpenGL 3.3 core first and falls back to an OpenGL ES 3.0 context (EGL), which
// is what phones give and what SDL's offscreen driver offers on Mesa. The window is resizable
// and high-DPI aware: on such screens the drawable is larger than the window, and rendering
// and pointer positions use the drawable's pixels. Vsync is asked for; where the driver has
// none, the frame loop keeps the pace by sleeping.
//
// Open owns SDL's video subsystem for the window's lifetime.
#include <SDL.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct GlWindowDesc {
    std::string title = "stairhop";
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    // Skips the desktop context: lets tests run the phone's GLES path on a desktop.
    bool glesOnly = false;
    // Off for benchmarks, which want every frame the machine can draw.
    bool vsync = true;
};

class GlWindow {
public:
    // nullptr, with `error` saying why, when no window or no usable context could be made.
    [[nodiscard]] static std::unique_ptr<GlWindow> Open(const GlWindowDesc& desc,
                                                        std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    [[nodiscard]] SDL_Window* Handle() const { return window; }
    // True on an OpenGL ES context: shaders then need the ES version line and precisions.
    [[nodiscard]] bool IsGles() const { return gles; }
    [[nodiscard]] bool HasVsync() const { return vsync; }
    // Size in pixels of what is drawn; may differ from the window size on high-DPI screens.
    [[nodiscard]] glm::ivec2 DrawableSize() const;
    // Size in the window system's units, as mouse positions come.
    [[nodiscard]] glm::ivec2 WindowSize() const;
    // "OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (...)".
    [[nodiscard]] std::string Description() const;

    void SwapBuffers();
    [[nodiscard]] bool IsFullscreen() const;
    void SetFullscreen(bool on);

private:
    GlWindow() = default;
    bool TryContext(const GlWindowDesc& desc, bool useGles, std::string& error);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool vsync = false;
    bool videoStarted = false;
};

}  // namespace engine
