#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // Rows of the matrix: a clip coordinate c_i = row_i . p, inside when -w <= c_i <= w.
    const glm::mat4 t = glm::transpose(m);
    Frustum frustum;
    for (int axis = 0; axis < 3; ++axis) {
        frustum.planes[axis * 2] = t[3] + t[axis];
        frustum.planes[axis * 2 + 1] = t[3] - t[axis];
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // The box corner farthest along the normal decides.
        const float reach = glm::dot(glm::abs(normal), bounds.extents);
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
