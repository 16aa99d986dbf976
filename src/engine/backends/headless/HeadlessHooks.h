#pragma once
// Frame hooks of a headless run (--headless and tests): input is begun each frame (scripted
// tests feed it between steps), the frame is rendered on a HeadlessRenderBackend, and captures
// asked for during the frame are written at its end.
//
// Tests read what each frame would show (HeadlessDrawing::Record, the default). A run that
// reads no picture (--headless) begins and ends each frame with its setup only
// (HeadlessDrawing::SetupOnly): no draw lists, no widget triangles, while the screen size, the
// sky of a screenshot and everything the widgets' rectangles come from stay as they are.
#include <glm/glm.hpp>
#include <string>

#include "engine/backends/headless/HeadlessRenderBackend.h"
#include "engine/core/World.h"

namespace engine {

enum class HeadlessDrawing { Record, SetupOnly };

class HeadlessHooks : public FrameHooks {
public:
    explicit HeadlessHooks(glm::ivec2 drawableSize = RenderWorld::DEFAULT_SCREEN_SIZE,
                           HeadlessDrawing drawing = HeadlessDrawing::Record)
        : backend(drawableSize), drawing(drawing) {}

    void PollInput() override;
    void Render() override;
    void EndOfFrame() override;

    // Writes the last rendered frame as a PNG file at `path` (as given).
    [[nodiscard]] bool SaveScreenshot(const std::string& path, std::string& error);

    [[nodiscard]] HeadlessRenderBackend& Backend() { return backend; }

private:
    HeadlessRenderBackend backend;
    HeadlessDrawing drawing;
};

}  // namespace engine
