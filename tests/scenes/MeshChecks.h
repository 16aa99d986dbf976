#pragma once
// Checks shared by the art tests: a mesh is well-formed, closed, faces outward; and a few
// numbers that sum up how a mesh looks (its colour, its size) to tell pieces apart.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <utility>

#include "engine/render/Mesh.h"

namespace art_checks {

// Arrays of one length, whole triangles, indices in range, unit normals that agree with the
// winding (cross(b - a, c - a) points the way the normal does), and a box that is not flat
// (unless `flat`, for sheets such as the water).
inline void ExpectWellFormed(const engine::Mesh& mesh, bool flat = false) {
    SCOPED_TRACE(mesh.name);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
    if (!mesh.colors.empty()) {
        ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    }
    ASSERT_EQ(mesh.triangles.size() % 3, 0u);
    ASSERT_FALSE(mesh.triangles.empty());
    int bad = 0;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const uint32_t ia = mesh.triangles[t], ib = mesh.triangles[t + 1],
                       ic = mesh.triangles[t + 2];
        ASSERT_LT(ia, mesh.vertices.size());
        ASSERT_LT(ib, mesh.vertices.size());
        ASSERT_LT(ic, mesh.vertices.size());
        const glm::vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-10f) {
            ++bad;
            continue;
        }
        for (uint32_t i : {ia, ib, ic}) {
            EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-3f);
            if (glm::dot(glm::normalize(face), mesh.normals[i]) < 0.5f) {
                ++bad;
            }
        }
    }
    EXPECT_EQ(bad, 0) << "triangles without area or with normals against their winding";
    const glm::vec3 size = mesh.LocalBounds().Size();
    EXPECT_GT(size.x, 0.02f);
    if (!flat) {
        EXPECT_GT(size.y, 0.02f);
    }
    EXPECT_GT(size.z, 0.02f);
}

// Volume enclosed, by the divergence theorem: positive when the closed surfaces face outward.
inline float SignedVolume(const engine::Mesh& mesh) {
    double sum = 0.0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const glm::dvec3 a = mesh.vertices[mesh.triangles[t]];
        const glm::dvec3 b = mesh.vertices[mesh.triangles[t + 1]];
        const glm::dvec3 c = mesh.vertices[mesh.triangles[t + 2]];
        sum += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(sum);
}

// Every edge is met once in each direction: a closed surface with a consistent winding.
// Positions are compared after rounding, since a flat-shaded mesh repeats its vertices.
inline int OpenOrFlippedEdges(const engine::Mesh& mesh) {
    auto key = [](glm::vec3 p) {
        const glm::ivec3 q = glm::ivec3(glm::round(p * 1e4f));
        return std::tuple<int, int, int>(q.x, q.y, q.z);
    };
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const auto from = key(mesh.vertices[mesh.triangles[t + e]]);
            const auto to = key(mesh.vertices[mesh.triangles[t + (e + 1) % 3]]);
            if (from == to) {
                continue;
            }
            ++edges[{from, to}];
        }
    }
    int faults = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        const int opposite = back == edges.end() ? 0 : back->second;
        faults += count != opposite ? 1 : 0;
    }
    return faults;
}

// Area-weighted mean colour of the triangles for which filter(centroid, normal) holds.
template <class Filter>
glm::vec3 MeanColor(const engine::Mesh& mesh, Filter filter) {
    glm::dvec3 sum(0.0);
    double area = 0.0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t ia = mesh.triangles[t];
        const glm::vec3 a = mesh.vertices[ia];
        const glm::vec3 face = glm::cross(mesh.vertices[mesh.triangles[t + 1]] - a,
                                          mesh.vertices[mesh.triangles[t + 2]] - a);
        const glm::vec3 centroid =
            (a + mesh.vertices[mesh.triangles[t + 1]] + mesh.vertices[mesh.triangles[t + 2]]) /
            3.0f;
        if (!filter(centroid, mesh.normals[ia])) {
            continue;
        }
        const double w = glm::length(face) * 0.5;
        const glm::vec4 color = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[ia];
        sum += glm::dvec3(color) * w;
        area += w;
    }
    return area > 0.0 ? glm::vec3(sum / area) : glm::vec3(0.0f);
}

inline glm::vec3 MeanColor(const engine::Mesh& mesh) {
    return MeanColor(mesh, [](glm::vec3, glm::vec3) { return true; });
}

}  // namespace art_checks
