/*
 * Records frames instead of drawing them. BeginFrame empties the current record, the draw calls
 * append to it, and EndFrame makes it the last one, which ReadPixels uses for its sky gradient.
 */
#include "engine/backends/headless/HeadlessRenderBackend.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace engine {

namespace {

// Clamps, then rounds to nearest: 0.5 gives 128.
uint8_t Byte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::size_t RecordedFrame::Triangles2D() const {
    return std::accumulate(triangles2D.begin(), triangles2D.end(), std::size_t{0});
}

void HeadlessRenderBackend::BeginFrame(const FrameSetup& setup) {
    current.setup = setup;
    current.items.clear();
    current.triangles2D.clear();
}

void HeadlessRenderBackend::DrawMesh(const DrawItem& item) {
    current.items.push_back(item);
}

void HeadlessRenderBackend::Draw2D(const Texture* /*texture*/,
                                   std::span<const Vertex2D> triangles) {
    // Three vertices make a triangle, so 6 are recorded as 2.
    current.triangles2D.push_back(triangles.size() / 3);
}

void HeadlessRenderBackend::EndFrame() {
    // Swapping hands the older record's storage back for reuse; its stale contents stay until
    // BeginFrame clears them.
    std::swap(current, last);
    ++finished;
}

bool HeadlessRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (finished == 0 || size.x <= 0 || size.y <= 0) {
        return false;
    }
    width = size.x;
    height = size.y;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    const Color top = last.setup.skyTop;
    const Color bottom = last.setup.skyBottom;
    // One colour per row: the first pixel is made, then doubled along the row.
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Row 0 gets the top colour and the last row the bottom one; a single row avoids a
        // division by zero.
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        const Color c = Lerp(top, bottom, t);
        uint8_t* row = &rgba[std::size_t(y) * rowBytes];
        row[0] = Byte(c.r);
        row[1] = Byte(c.g);
        row[2] = Byte(c.b);
        row[3] = 255;
        // The last copy is cut to fit: a row of 20 bytes is filled by copies of 4, 8 and 4.
        for (std::size_t done = 4; done < rowBytes; done *= 2) {
            std::copy_n(row, std::min(done, rowBytes - done), row + done);
        }
    }
    return true;
}

}  // namespace engine
