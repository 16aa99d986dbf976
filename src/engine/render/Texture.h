#pragma once
// An RGBA8 picture the renderer can draw with. Change `pixels`, then MarkChanged().
// Like meshes, textures held in a std::shared_ptr have their GPU copy freed once they are gone.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture() = default;
    Texture(int width, int height)
        : width(width), height(height), pixels(size_t(width) * height * 4) {}

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes per pixel
    bool smooth = true;           // linear filtering

    void MarkChanged() { ++version; }
    [[nodiscard]] uint64_t Version() const { return version; }

private:
    uint64_t version = 1;
};

}  // namespace engine
