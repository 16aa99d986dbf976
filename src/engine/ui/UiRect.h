#pragma once
// A rectangle on the screen or in canvas units, y up (origin at the bottom left).
#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    [[nodiscard]] glm::vec2 Size() const { return max - min; }
    [[nodiscard]] glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included: a point on the border is inside.
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // The point at `normalized` (0, 0 = bottom left, 1, 1 = top right).
    [[nodiscard]] glm::vec2 At(glm::vec2 normalized) const { return min + Size() * normalized; }
};

}  // namespace engine
