#pragma once
// Frame hooks of a headless run (--headless and tests): input is begun each frame (scripted
// tests feed it between steps), the frame is rendered on a HeadlessRenderBackend, and captures
// asked for during the frame are written at its end. Stored progress is flushed before a scene
// unloads, as in every real run.
#include <glm/glm.hpp>
#include <string>

#include "engine/backends/headless/HeadlessRenderBackend.h"
#include "engine/platform/PlatformHooks.h"

namespace engine {

class HeadlessHooks : public PlatformHooks {
public:
    explicit HeadlessHooks(glm::ivec2 drawableSize = RenderWorld::DEFAULT_SCREEN_SIZE)
        : backend(drawableSize) {}

    void PollInput() override;
    void Render() override;
    void EndOfFrame() override;

    // Writes the last rendered frame as a PNG file at `path` (as given).
    [[nodiscard]] bool SaveScreenshot(const std::string& path, std::string& error);

    [[nodiscard]] HeadlessRenderBackend& Backend() { return backend; }

private:
    HeadlessRenderBackend backend;
};

}  // namespace engine
