#pragma once
// Meshes for render tests, front faces wound as Mesh.h asks (cross(b - a, c - a) points out).
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace render_gl_test {

// One square face around `center`, spanned by the half axes u and v; it faces cross(u, v).
inline void AddFace(engine::Mesh& mesh, glm::vec3 center, glm::vec3 u, glm::vec3 v) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    for (glm::vec3 corner : {center - u - v, center + u - v, center - u + v, center + u + v}) {
        mesh.vertices.push_back(corner);
        mesh.normals.push_back(normal);
    }
    mesh.triangles.insert(mesh.triangles.end(),
                          {base, base + 1, base + 2, base + 1, base + 3, base + 2});
}

// A unit cube around the origin.
inline std::shared_ptr<engine::Mesh> MakeCube() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "cube";
    const glm::vec3 x(0.5f, 0, 0);
    const glm::vec3 y(0, 0.5f, 0);
    const glm::vec3 z(0, 0, 0.5f);
    AddFace(*mesh, -z, y, x);  // toward -z, where the test cameras stand
    AddFace(*mesh, z, x, y);
    AddFace(*mesh, -x, z, y);
    AddFace(*mesh, x, y, z);
    AddFace(*mesh, y, z, x);
    AddFace(*mesh, -y, x, z);
    return mesh;
}

// A square of side 2 * halfSize in the xy plane, facing -z (toward a camera looking along +z).
inline std::shared_ptr<engine::Mesh> MakeQuad(float halfSize = 0.5f) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "quad";
    AddFace(*mesh, glm::vec3(0.0f), glm::vec3(0, halfSize, 0), glm::vec3(halfSize, 0, 0));
    return mesh;
}

// Two triangles covering the rectangle between two corners, textured corner to corner.
inline std::vector<engine::Vertex2D> Rect(glm::vec2 topLeft, glm::vec2 bottomRight,
                                          engine::Color color) {
    const glm::vec2 a = topLeft;
    const glm::vec2 b{bottomRight.x, topLeft.y};
    const glm::vec2 c{topLeft.x, bottomRight.y};
    const glm::vec2 d = bottomRight;
    return {{a, {0, 0}, color}, {b, {1, 0}, color}, {c, {0, 1}, color},
            {b, {1, 0}, color}, {d, {1, 1}, color}, {c, {0, 1}, color}};
}

}  // namespace render_gl_test
