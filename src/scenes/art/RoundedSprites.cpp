#include "scenes/art/RoundedSprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace game::art {
namespace {

// Coverage of the pixel centred at (x, y) by a rectangle of `w` by `h` with corners of
// `radius`, from the signed distance to its edge (one pixel of soft edge).
float Coverage(float x, float y, float w, float h, float radius) {
    const float qx = std::abs(x - w * 0.5f) - (w * 0.5f - radius);
    const float qy = std::abs(y - h * 0.5f) - (h * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    const float distance = outside + inside - radius;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

std::shared_ptr<engine::Texture> Build(int width, int height, int radius) {
    auto texture = std::make_shared<engine::Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float a = Coverage(float(x) + 0.5f, float(y) + 0.5f, float(width), float(height),
                                     float(radius));
            uint8_t* p =
                &texture->pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return texture;
}

std::shared_ptr<engine::Texture> Cached(int width, int height, int radius) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Texture>> made;
    width = std::max(width, 1);
    height = std::max(height, 1);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    auto& slot = made[{width, height, radius}];
    if (!slot) {
        // Twice the reference size, so edges stay crisp on screens up to twice as large.
        slot = Build(width * 2, height * 2, radius * 2);
    }
    return slot;
}

}  // namespace

std::shared_ptr<engine::Texture> RoundedRectSprite(int width, int height, int radius) {
    return Cached(width, height, radius);
}

std::shared_ptr<engine::Texture> DiscSprite(int diameter) {
    return Cached(diameter, diameter, diameter / 2);
}

}  // namespace game::art
