#pragma once
// MeshBuilder: collects coloured triangles from simple shapes and bakes them into one
// flat-shaded engine::Mesh (every triangle has its own three vertices and its face normal).
//
// Every shape is made in its own space and then placed by a matrix (Place() builds one from a
// position, Euler degrees and a scale), so a body is a list of calls such as
//   b.Icosphere(0.5f, 1, palette::GOLD, Place({0, 0.1f, 0}, {}, {1, 0.8f, 1}));
// Triangles follow the engine's front-face rule (Mesh.h): cross(b - a, c - a) points out of the
// shape; mirrored placements are unwound again, so the rule holds for them too.
//
// Alongside, every shape is also recorded plainer for the distance (Mesh::distant): boxes
// without their bevels, rounds of sixteen segments or more with half as many; other shapes as
// they are. DistantError() is how far apart the two records may lie.
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace game::art {

// Position, then rotation (Euler degrees, the engine's order), then scale.
[[nodiscard]] glm::mat4 Place(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                              glm::vec3 scale = glm::vec3(1.0f));

class MeshBuilder {
public:
    struct Triangle {
        glm::vec3 a, b, c;
        glm::vec4 color;
    };

    MeshBuilder& AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, engine::Color color,
                             const glm::mat4& place = glm::mat4(1.0f));
    // A planar quad a-b-c-d whose front is the side cross(b - a, c - a) points to.
    MeshBuilder& AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, engine::Color color,
                         const glm::mat4& place = glm::mat4(1.0f));

    // Axis-aligned box centred on the origin.
    MeshBuilder& Box(glm::vec3 size, engine::Color color, const glm::mat4& place = glm::mat4(1.0f));
    // Box centred on the origin whose edges are cut at 45 degrees by `bevel`.
    MeshBuilder& BevelBox(glm::vec3 size, float bevel, engine::Color color,
                          const glm::mat4& place = glm::mat4(1.0f));
    // Surface of revolution about y: `profile` holds (radius, height) points from bottom to top.
    // Ends with a radius above zero are closed by flat caps.
    MeshBuilder& Lathe(std::span<const glm::vec2> profile, int segments, engine::Color color,
                       const glm::mat4& place = glm::mat4(1.0f));
    // Upright cylinder centred on the origin.
    MeshBuilder& Cylinder(float radius, float height, int segments, engine::Color color,
                          const glm::mat4& place = glm::mat4(1.0f));
    // Cone standing on the origin with its tip at y = height (4 segments make a pyramid).
    MeshBuilder& Cone(float radius, float height, int segments, engine::Color color,
                      const glm::mat4& place = glm::mat4(1.0f));
    // Sphere from a subdivided icosahedron (0: 20 faces, 1: 80, 2: 320).
    MeshBuilder& Icosphere(float radius, int subdivisions, engine::Color color,
                           const glm::mat4& place = glm::mat4(1.0f));
    // Torus lying in the xz plane around the y axis.
    MeshBuilder& Ring(float majorRadius, float minorRadius, int majorSegments, int minorSegments,
                      engine::Color color, const glm::mat4& place = glm::mat4(1.0f));
    // A simple polygon in the xy plane (either winding, concave allowed) made into a prism
    // `depth` thick, centred on z = 0.
    MeshBuilder& Extrude(std::span<const glm::vec2> outline, float depth, engine::Color color,
                         const glm::mat4& place = glm::mat4(1.0f));
    // Adds every triangle of `other`, placed; a colour given here replaces the other's colours.
    MeshBuilder& Merge(const MeshBuilder& other, const glm::mat4& place = glm::mat4(1.0f));
    MeshBuilder& Merge(const MeshBuilder& other, const glm::mat4& place, engine::Color recolor);

    [[nodiscard]] const std::vector<Triangle>& Triangles() const { return triangles; }
    [[nodiscard]] const std::vector<Triangle>& DistantTriangles() const { return distant; }
    [[nodiscard]] bool Empty() const { return triangles.empty(); }
    // The largest distance between a point of a shape and its plainer record, in the units of
    // the built mesh.
    [[nodiscard]] float DistantError() const { return distantError; }

    // Bakes the mesh: flat normals, vertex colours and box-projected texture coordinates.
    // Triangles without area are left out.
    [[nodiscard]] engine::Mesh Build(std::string name) const;
    [[nodiscard]] std::shared_ptr<engine::Mesh> BuildShared(std::string name) const;
    // The same from the plainer record.
    [[nodiscard]] engine::Mesh BuildDistant(std::string name) const;

private:
    void Push(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, const glm::mat4& place);
    // Runs `shape` into the plainer record, which then strays by up to `error` (before `place`).
    template <class Shape>
    void RecordDistant(Shape&& shape, float error, const glm::mat4& place);

    std::vector<Triangle> triangles;
    std::vector<Triangle> distant;
    float distantError = 0.0f;
    // Push goes to `distant` while a shape is recorded plainer.
    bool recordingDistant = false;
};

}  // namespace game::art
