#pragma once
// A render backend for tests and --headless runs: draws nothing, but records each frame (its
// setup, the meshes in the order they were handed over, the triangles of each 2D call), so a
// test can assert on what the game would show. ReadPixels gives the sky gradient of the last
// frame at the drawable size, so a headless screenshot is still a valid picture.
// Steady frames allocate nothing: the records keep their capacity.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"

namespace engine {

struct RecordedFrame {
    FrameSetup setup;
    std::vector<DrawItem> items;           // in drawing order
    std::vector<std::size_t> triangles2D;  // triangles of each Draw2D call, in call order

    [[nodiscard]] std::size_t Triangles2D() const;
};

class HeadlessRenderBackend final : public RenderBackend {
public:
    explicit HeadlessRenderBackend(glm::ivec2 drawableSize = RenderWorld::DEFAULT_SCREEN_SIZE)
        : size(drawableSize) {}

    void SetDrawableSize(glm::ivec2 drawableSize) { size = drawableSize; }

    [[nodiscard]] glm::ivec2 DrawableSize() const override { return size; }
    void BeginFrame(const FrameSetup& setup) override;
    void DrawMesh(const DrawItem& item) override;
    void Draw2D(const Texture* texture, std::span<const Vertex2D> triangles) override;
    void EndFrame() override;
    // False until a frame has been finished.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void Present() override { ++presented; }

    // The last finished frame (empty before the first).
    [[nodiscard]] const RecordedFrame& LastFrame() const { return last; }
    [[nodiscard]] uint64_t FinishedFrames() const { return finished; }
    [[nodiscard]] uint64_t PresentedFrames() const { return presented; }

private:
    glm::ivec2 size;
    RecordedFrame current;
    RecordedFrame last;
    uint64_t finished = 0;
    uint64_t presented = 0;
};

}  // namespace engine
