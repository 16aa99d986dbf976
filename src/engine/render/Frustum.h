#pragma once
// The six planes of a camera's view volume, for skipping what lies wholly outside it.
#include <array>
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class Frustum {
public:
    // From projection * view (OpenGL clip space: -w <= x, y, z <= w).
    [[nodiscard]] static Frustum FromViewProjection(const glm::mat4& viewProjection);

    // False only when the box lies wholly on the outer side of one plane; a box near a corner
    // may pass although it is outside, which costs a draw, never a missing object.
    [[nodiscard]] bool Intersects(const Bounds& bounds) const;

private:
    // (normal, d) with normal . p + d >= 0 inside.
    std::array<glm::vec4, 6> planes{};
};

}  // namespace engine
