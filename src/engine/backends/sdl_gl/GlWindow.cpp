/*
 * Opens an SDL window with a GL context and tears both down again. Open starts SDL video, then
 * lets TryContext attempt desktop GL and after that GLES, unless the description asks for GLES
 * alone. A failed attempt removes its own window and context, so the next one starts from null
 * members. The remaining methods pass the window to SDL and expect an object that Open returned.
 */
#include "engine/backends/sdl_gl/GlWindow.h"

#include <epoxy/gl.h>

namespace engine {

namespace {

void AskForContext(bool useGles) {
    // SDL keeps attributes between windows. Without the reset, the forward-compatible flag of a
    // desktop attempt would carry over into the GLES one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        useGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL reads these when the window and context are created, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, useGles ? 0 : 3);
    if (!useGles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// glGetString may return null, which must not reach std::string.
const char* GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const GlWindowDesc& desc, std::string& error) {
    std::unique_ptr<GlWindow> result(new GlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("could not start SDL video (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Set after the start has succeeded, so the destructor's quit pairs with a real init.
    result->videoStarted = true;
    // Stays in the final message when glesOnly skips the desktop attempt.
    std::string coreError = "not asked for";
    if (!desc.glesOnly && result->TryContext(desc, false, coreError)) {
        return result;
    }
    std::string esError;
    if (result->TryContext(desc, true, esError)) {
        return result;
    }
    error = "no OpenGL 3.3 core context (" + coreError + ") and no OpenGL ES 3.0 context (" +
            esError + ")";
    return nullptr;
}

bool GlWindow::TryContext(const GlWindowDesc& desc, bool useGles, std::string& error) {
    // NOTE: on X11 the choice between GLX and EGL is made when the window is created, so each
    // try gets a window of its own.
    AskForContext(useGles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              desc.width, desc.height, flags);
    if (!window) {
        error = SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    const int needed = useGles ? 30 : 33;
    // A driver may hand out another version or kind than requested, so the context itself is
    // checked. epoxy counts 3.3 as 33.
    if (context && epoxy_gl_version() >= needed && epoxy_is_desktop_gl() != useGles) {
        gles = useGles;
        // SDL returns 0 on success, so vsync records what was granted, not what was wished for.
        vsync = desc.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!desc.vsync) {
            SDL_GL_SetSwapInterval(0);
        }
        return true;
    }
    // Must run before the context is deleted, because reading GL_VERSION needs it current.
    error = context ? std::string("got ") + GlText(GL_VERSION) : SDL_GetError();
    if (context) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
}

GlWindow::~GlWindow() {
    // Released in reverse order of creation: context, window, then video.
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 GlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 GlWindow::WindowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

std::string GlWindow::Description() const {
    // Desktop drivers give the bare number; ES ones lead with "OpenGL ES".
    return std::string(gles ? "" : "OpenGL ") + GlText(GL_VERSION) + " on " + GlText(GL_RENDERER);
}

void GlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

bool GlWindow::IsFullscreen() const {
    // The desktop fullscreen flag contains this bit, so both fullscreen kinds are matched.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GlWindow::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
