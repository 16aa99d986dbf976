/*
 * Measures a mesh's box, carries boxes into another space, and rebuilds normals either flat or
 * smooth. The mesh's version ties these together: the box is cached for one version, and both
 * normal rebuilds end by raising it, so the next bounds query measures again. Code that edits the
 * vertices directly must call MarkChanged() itself, or the old box is returned.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Check.h"

namespace engine {

Bounds Mesh::LocalBounds() const {
    // boundsVersion starts at 0 and version at 1, so the first call always measures.
    if (boundsVersion == version) {
        return cachedBounds;
    }
    boundsVersion = version;
    if (vertices.empty()) {
        cachedBounds = {};
        return cachedBounds;
    }
    glm::vec3 lo = vertices.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    cachedBounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return cachedBounds;
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& model) {
    // The centre moves; each world extent sums the absolute matrix columns times the extents.
    const glm::vec3 center = glm::vec3(model * glm::vec4(local.center, 1.0f));
    // Dropping the translation leaves only rotation and scale. With a quarter turn about y,
    // extents (1, 2, 3) become (3, 2, 1); without the abs, negative entries would shrink the box.
    const glm::mat3 linear(model);
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(linear[axis]) * local.extents[axis];
    }
    return {center, extents};
}

void Mesh::MakeFlatShaded() {
    // Optional arrays survive only with one entry per vertex; otherwise they end up empty.
    const bool hasUv = uv.size() == vertices.size();
    const bool hasColors = colors.size() == vertices.size();
    // Built aside because the old indices still read the original arrays.
    std::vector<glm::vec3> flatVertices;
    std::vector<glm::vec3> flatNormals;
    std::vector<glm::vec2> flatUv;
    std::vector<glm::vec4> flatColors;
    flatVertices.reserve(triangles.size());
    flatNormals.reserve(triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t corner[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        Check(corner[0] < vertices.size() && corner[1] < vertices.size() &&
                  corner[2] < vertices.size(),
              "a triangle index past the vertices");
        const glm::vec3 a = vertices[corner[0]];
        const glm::vec3 b = vertices[corner[1]];
        const glm::vec3 c = vertices[corner[2]];
        glm::vec3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        // A triangle without area has no direction; up avoids dividing by zero.
        normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
        for (uint32_t index : corner) {
            flatVertices.push_back(vertices[index]);
            flatNormals.push_back(normal);
            if (hasUv) {
                flatUv.push_back(uv[index]);
            }
            if (hasColors) {
                flatColors.push_back(colors[index]);
            }
        }
    }
    vertices = std::move(flatVertices);
    normals = std::move(flatNormals);
    uv = std::move(flatUv);
    colors = std::move(flatColors);
    // Corners are no longer shared: a quad of 4 vertices and 6 indices becomes 6 vertices indexed
    // 0 to 5. Leftover indices short of a triangle are dropped.
    triangles.resize(vertices.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        triangles[i] = static_cast<uint32_t>(i);
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const uint32_t i0 = triangles[t];
        const uint32_t i1 = triangles[t + 1];
        const uint32_t i2 = triangles[t + 2];
        Check(i0 < vertices.size() && i1 < vertices.size() && i2 < vertices.size(),
              "a triangle index past the vertices");
        // The cross product's length is twice the area, which gives the weighting for free.
        const glm::vec3 face = glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
        normals[i0] += face;
        normals[i1] += face;
        normals[i2] += face;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // Zero also occurs for vertices no triangle uses, or where opposite faces cancel out.
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

}  // namespace engine
