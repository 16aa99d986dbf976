#pragma once
// A small window with a GL renderer on SDL's offscreen driver (EGL on Mesa), for tests that
// draw real frames and read their pixels. The driver is chosen before SDL starts video.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/GlRenderBackend.h"
#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/math/Color.h"

namespace render_gl_test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb ToRgb(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// A read frame: RGBA rows from the top.
struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // x and y in pixels from the top left.
    [[nodiscard]] Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // A screen point of Camera (pixels from the bottom left).
    [[nodiscard]] Rgb AtScreen(glm::vec3 screen) const {
        return At(static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y));
    }
};

// Mesa's driver is unloaded with the last GL window and takes the addresses of its own
// allocations with it, which the leak checker then reports as ours. One small window kept
// for the whole program keeps it loaded.
inline void KeepGlDriverLoaded() {
    static std::string ignored;
    static engine::GlWindow* keeper =
        engine::GlWindow::Open({.width = 8, .height = 8}, ignored).release();
    (void)keeper;
}

class OffscreenGl {
public:
    explicit OffscreenGl(glm::ivec2 size, bool glesOnly = false) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        KeepGlDriverLoaded();
        window = engine::GlWindow::Open({.width = size.x, .height = size.y, .glesOnly = glesOnly},
                                        error);
        if (window) {
            backend = engine::GlRenderBackend::Create(*window, error);
        }
    }
    ~OffscreenGl() {
        backend.reset();  // before its context
        window.reset();
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    [[nodiscard]] bool Ok() const { return backend != nullptr; }
    [[nodiscard]] const std::string& Error() const { return error; }
    engine::GlWindow& Window() { return *window; }
    engine::GlRenderBackend& Backend() { return *backend; }

    [[nodiscard]] Frame Read() {
        Frame frame;
        EXPECT_TRUE(backend->ReadPixels(frame.rgba, frame.width, frame.height));
        return frame;
    }

private:
    std::string error;
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::GlRenderBackend> backend;
};

}  // namespace render_gl_test
