#pragma once
// A triangle mesh given at run time: positions, normals, texture coordinates, optional vertex
// colours, and triangles as index triples. Change the arrays, then call MarkChanged() so that
// the renderer uploads them again (meshes rebuilt every frame do this each frame).
//
// Front faces: for a triangle (a, b, c), cross(b - a, c - a) points out of the surface, which
// makes them run clockwise on screen (world +z runs away from the viewer); back faces are not
// drawn. Hold meshes in a std::shared_ptr: the GPU copy is then freed once the mesh is gone (a
// mesh held otherwise is uploaded again every frame it is drawn).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half sizes
    [[nodiscard]] glm::vec3 Size() const { return extents * 2.0f; }
    [[nodiscard]] glm::vec3 Min() const { return center - extents; }
    [[nodiscard]] glm::vec3 Max() const { return center + extents; }
};

// The axis-aligned box around `local` once it is moved by `model`.
[[nodiscard]] Bounds TransformBounds(const Bounds& local, const glm::mat4& model);

class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    virtual ~Mesh() = default;

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;  // empty: white
    std::vector<uint32_t> triangles;
    // A plainer stand-in with fewer triangles (bevels and fine roundings left out), drawn
    // instead where the two differ by too little of the screen to see: by at most
    // `distantError` in this mesh's own units (see RenderWorld). It fills the same box.
    std::shared_ptr<const Mesh> distant;
    float distantError = 0.0f;

    // Bounds of the vertices in the mesh's own space, measured again after MarkChanged().
    [[nodiscard]] Bounds LocalBounds() const;
    void MarkChanged() { ++version; }
    [[nodiscard]] uint64_t Version() const { return version; }
    // Normals for flat shading: every triangle gets its own three vertices.
    void MakeFlatShaded();
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    // Brings the arrays up to date, for a mesh whose owner fills them only when they are read
    // (an animated mesh then costs nothing in frames that draw nothing). RenderWorld calls it
    // before it reads a renderer's mesh.
    virtual void Refresh() {}

private:
    uint64_t version = 1;
    mutable Bounds cachedBounds;
    mutable uint64_t boundsVersion = 0;
};

}  // namespace engine
