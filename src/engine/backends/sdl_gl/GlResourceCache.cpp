/*
 * Copies meshes and textures into OpenGL objects that can be refilled in place. Each Upload checks
 * its source before it makes a GL call, creates the GL objects on first use and fills the same
 * ones on later calls. A mesh is packed by Interleave, which keeps shared vertices and an index
 * buffer, or by InterleaveFaceted, which needs no indices; both write the 12-float layout that
 * Attribute describes to GL. The packing and measuring helpers index vertices unchecked, so they
 * rely on Upload having tested the triangle indices first. The calls need a current GL context.
 */
#include "engine/backends/sdl_gl/GlResourceCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/backends/sdl_gl/GlShaders.h"

namespace engine {

namespace {

// position 3, normal 3, uv 2, colour 4
constexpr std::size_t FLOATS_PER_VERTEX = 12;

// Captures the buffer bound to GL_ARRAY_BUFFER into the bound vertex array, so both must be bound
// before the call. The offset travels as a pointer but means bytes: uv at float 6 starts at byte
// 24 of a 48-byte vertex.
void Attribute(GLuint slot, GLint size, std::size_t offsetFloats) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(FLOATS_PER_VERTEX * sizeof(float)),
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
}

// Returns the position just past the 12 floats written, so callers chain calls through one
// pointer. The output must already have room.
float* PutVertex(float* p, glm::vec3 v, glm::vec3 n, glm::vec2 t, glm::vec4 c) {
    const float vertex[FLOATS_PER_VERTEX] = {v.x, v.y, v.z, n.x, n.y, n.z,
                                             t.x, t.y, c.x, c.y, c.z, c.w};
    return std::copy(std::begin(vertex), std::end(vertex), p);
}

void Interleave(const Mesh& mesh, std::vector<float>& out) {
    const std::size_t count = mesh.vertices.size();
    // An attribute list is used when it has exactly one entry per vertex. A shorter or longer one
    // is ignored whole and replaced by a default, which keeps the reads at i in range.
    const bool hasNormals = mesh.normals.size() == count;
    const bool hasUv = mesh.uv.size() == count;
    const bool hasColors = mesh.colors.size() == count;
    out.resize(count * FLOATS_PER_VERTEX);
    float* p = out.data();
    for (std::size_t i = 0; i < count; ++i) {
        // A zero normal tells the shader to light the face by its own orientation.
        p = PutVertex(p, mesh.vertices[i], hasNormals ? mesh.normals[i] : glm::vec3(0.0f),
                      hasUv ? mesh.uv[i] : glm::vec2(0.0f),
                      hasColors ? mesh.colors[i] : glm::vec4(1.0f));
    }
}

// Three vertices of its own for every whole triangle, each with the triangle's face normal.
// A triangle without area draws nothing; it still gets a unit normal so no corner is lit by an
// undefined one.
void InterleaveFaceted(const Mesh& mesh, std::size_t cornerCount, std::vector<float>& out) {
    const std::size_t count = mesh.vertices.size();
    const bool hasUv = mesh.uv.size() == count;
    const bool hasColors = mesh.colors.size() == count;
    // Sized by corners, not vertices: a quad with 4 vertices and 6 indices becomes 6 vertices, or
    // 72 floats.
    out.resize(cornerCount * FLOATS_PER_VERTEX);
    float* p = out.data();
    const std::vector<uint32_t>& corners = mesh.triangles;
    for (std::size_t i = 0; i < cornerCount; i += 3) {
        // The winding decides which way the normal points: corners (0,0,0), (1,0,0), (0,1,0) give
        // a cross product of (0,0,1).
        const glm::vec3& a = mesh.vertices[corners[i]];
        const glm::vec3 face =
            glm::cross(mesh.vertices[corners[i + 1]] - a, mesh.vertices[corners[i + 2]] - a);
        const float length = glm::length(face);
        const glm::vec3 normal = length > 0.0f ? face / length : glm::vec3(0.0f, 1.0f, 0.0f);
        for (std::size_t k = i; k < i + 3; ++k) {
            // Position, uv and colour still come from the shared source vertex; the normal alone
            // belongs to the face.
            const uint32_t v = corners[k];
            p = PutVertex(p, mesh.vertices[v], normal, hasUv ? mesh.uv[v] : glm::vec2(0.0f),
                          hasColors ? mesh.colors[v] : glm::vec4(1.0f));
        }
    }
}

// Takes the maximum for each axis separately, so the result may match no single triangle: extents
// of (2,0,1) and (0,3,0) give (2,3,1).
glm::vec3 LargestTriangleSpan(const Mesh& mesh, std::size_t cornerCount) {
    glm::vec3 span(0.0f);
    const std::vector<uint32_t>& corners = mesh.triangles;
    for (std::size_t i = 0; i < cornerCount; i += 3) {
        const glm::vec3& a = mesh.vertices[corners[i]];
        const glm::vec3& b = mesh.vertices[corners[i + 1]];
        const glm::vec3& c = mesh.vertices[corners[i + 2]];
        span = glm::max(span, glm::max(glm::max(a, b), c) - glm::min(glm::min(a, b), c));
    }
    return span;
}

// Looks at normals through the triangles, so a zero normal on a vertex that no triangle uses does
// not count.
MeshNormals Classify(const Mesh& mesh) {
    if (mesh.normals.size() != mesh.vertices.size()) {
        return MeshNormals::Missing;
    }
    MeshNormals found = MeshNormals::Flat;
    const std::vector<uint32_t>& corners = mesh.triangles;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::vec3& a = mesh.normals[corners[i]];
        const glm::vec3& b = mesh.normals[corners[i + 1]];
        const glm::vec3& c = mesh.normals[corners[i + 2]];
        for (const glm::vec3& n : {a, b, c}) {
            // Compares the squared length, so normals shorter than 0.0001 count as absent. The
            // mesh fragment shader uses the same threshold when it picks the face's own normal;
            // keep the two in step.
            if (glm::dot(n, n) < 1e-8f) {
                return MeshNormals::Missing;
            }
        }
        if (a != b || a != c) {
            // No early return here, because a later triangle may still hold a zero normal, and
            // Missing outranks Smooth.
            found = MeshNormals::Smooth;
        }
    }
    return found;
}

std::string Named(const std::string& kind, const std::string& name) {
    return kind + " '" + (name.empty() ? "(unnamed)" : name) + "'";
}

}  // namespace

bool GlMeshBuffers::Upload(const Mesh& mesh, const Options& options, std::string& error) {
    // An empty mesh is not an error: `error` stays untouched, so the cache logs no warning for it.
    if (mesh.triangles.empty() || mesh.vertices.empty()) {
        indexCount = 0;
        return false;
    }
    const std::size_t vertexCount = mesh.vertices.size();
    // With 4 vertices the valid indices are 0 to 3. One bad index rejects the whole mesh.
    for (uint32_t index : mesh.triangles) {
        if (index >= vertexCount) {
            error = Named("mesh", mesh.name) + " not drawn: triangle index " +
                    std::to_string(index) + " is past its " + std::to_string(vertexCount) +
                    " vertices";
            return false;
        }
    }
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        // The vertex array remembers the attribute setup and the index buffer binding, so this is
        // done once. It must be bound before the buffers are attached to it.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        Attribute(gl_shaders::POSITION, 3, 0);
        Attribute(gl_shaders::NORMAL, 3, 3);
        Attribute(gl_shaders::UV, 2, 6);
        Attribute(gl_shaders::COLOR, 4, 8);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    } else {
        glBindVertexArray(vao);
        // GL_ARRAY_BUFFER is not part of the vertex array's state, so it is bound again for the
        // refill below; the index buffer comes back with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    }
    // Drops a trailing partial triangle: 8 indices give 6 corners.
    const std::size_t cornerCount = mesh.triangles.size() - mesh.triangles.size() % 3;
    // Meshes rebuilt every frame come through here each frame, so the staging array is kept.
    thread_local std::vector<float> staging;
    indexed = !options.faceted;
    if (indexed) {
        Interleave(mesh, staging);
        // The full list is uploaded, leftovers included; indexCount is what leaves them out.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                     mesh.triangles.data(), GL_DYNAMIC_DRAW);
        normals = Classify(mesh);
    } else {
        InterleaveFaceted(mesh, cornerCount, staging);
        normals = MeshNormals::Flat;
    }
    // GL copies the data during this call, so the staging array can be reused for the next mesh.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(float)),
                 staging.data(), GL_DYNAMIC_DRAW);
    // Unbinding keeps later index buffer binds elsewhere from changing this vertex array.
    glBindVertexArray(0);
    triangleSpan = LargestTriangleSpan(mesh, cornerCount);
    indexCount = static_cast<GLsizei>(cornerCount);
    // False when there are fewer than three indices, since no whole triangle is left.
    return indexCount > 0;
}

void GlMeshBuffers::Free() {
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
    // Zeroed names make a second Free harmless and let a later Upload create new objects.
    vao = vbo = ibo = 0;
    indexCount = 0;
}

bool GlTextureObject::Upload(const Texture& texture, const Options& /*options*/,
                             std::string& error) {
    // Four bytes per pixel, so a 2x3 texture needs 24. Negative sizes are clamped to 0 before the
    // cast, which would otherwise turn them into huge values, and then fail the check below.
    const std::size_t expected = static_cast<std::size_t>(std::max(texture.width, 0)) *
                                 static_cast<std::size_t>(std::max(texture.height, 0)) * 4;
    if (expected == 0 || texture.pixels.size() != expected) {
        error = "a " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                " texture with " + std::to_string(texture.pixels.size()) +
                " bytes of pixels is not drawn";
        return false;
    }
    if (!id) {
        glGenTextures(1, &id);
    }
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    // Neither filter uses mipmaps. GL's default minifying filter does, and with just level 0
    // uploaded the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows go up top first, so v = 0 is the top of the picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    return true;
}

void GlTextureObject::Free() {
    if (id) {
        glDeleteTextures(1, &id);
    }
    id = 0;
}

}  // namespace engine
