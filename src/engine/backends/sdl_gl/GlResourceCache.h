#pragma once
// GPU copies of meshes and textures, made on first draw and kept while the source lives.
//
// A copy is keyed by the source's address and the options it was made with, and checked against the
// source's weak owner and version: a changed source is uploaded again into the same buffers, and
// Sweep (once a frame) frees the copies of sources that are gone. A source not held by a
// std::shared_ptr has no owner to watch, so its copy lasts one frame only.
//
// A source that cannot be drawn (an index past the vertices, pixels that do not fill the size)
// logs one warning per version and is skipped.
#include <epoxy/gl.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// What a mesh's normals allow its lighting to be (see GlShaders.h): Flat, every triangle's
// corners share one normal, so the light can be worked out at the corners; Smooth, they differ
// and the light is worked out for each fragment; Missing, some or all are absent or zero.
enum class MeshNormals { Flat, Smooth, Missing };

struct GlMeshBuffers {
    // How the mesh goes up. Faceted: every triangle gets three vertices of its own with its face
    // normal (cross(b - a, c - a), the front-face rule), so a faceted material is lit at the
    // corners like any flat mesh instead of working each fragment's facing out from derivatives.
    struct Options {
        bool faceted = false;
        [[nodiscard]] unsigned Key() const { return faceted ? 1u : 0u; }
    };

    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    // Indices, or vertices when drawn without indices (faceted).
    GLsizei indexCount = 0;
    bool indexed = true;
    MeshNormals normals = MeshNormals::Flat;
    // The largest span of any one triangle along each local axis: how far the fog may change
    // across a triangle decides whether its corners can carry the fog.
    glm::vec3 triangleSpan{0.0f};

    bool Upload(const Mesh& mesh, const Options& options, std::string& error);
    void Free();
};

struct GlTextureObject {
    struct Options {
        [[nodiscard]] unsigned Key() const { return 0; }
    };

    GLuint id = 0;

    bool Upload(const Texture& texture, const Options& options, std::string& error);
    void Free();
};

template <class Source, class Gpu>
class GlResourceCache {
public:
    GlResourceCache() = default;
    ~GlResourceCache() { Clear(); }
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // The up-to-date GPU copy made with `options`, or nullptr when the source has nothing
    // drawable. Each set of options has a copy of its own, so a source drawn two ways in one
    // frame keeps both until the frame is drawn.
    const Gpu* Find(const Source& source, const typename Gpu::Options& options = {}) {
        auto [found, inserted] = slots.try_emplace(Key{&source, options.Key()});
        Slot& slot = found->second;
        const bool fresh = !inserted && slot.version == source.Version() &&
                           (slot.transient || !slot.owner.expired());
        if (!fresh) {
            slot.owner = source.weak_from_this();
            slot.transient = slot.owner.expired();
            slot.version = source.Version();
            std::string error;
            slot.drawable = slot.gpu.Upload(source, options, error);
            if (!error.empty()) {
                LogWarning("render", error);
            }
        }
        return slot.drawable ? &slot.gpu : nullptr;
    }

    // Frees the copies whose source is gone or was held for one frame only.
    void Sweep() {
        for (auto it = slots.begin(); it != slots.end();) {
            Slot& slot = it->second;
            if (slot.transient || slot.owner.expired()) {
                slot.gpu.Free();
                it = slots.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Clear() {
        for (auto& entry : slots) {
            entry.second.gpu.Free();
        }
        slots.clear();
    }

    [[nodiscard]] std::size_t Size() const { return slots.size(); }

private:
    struct Slot {
        std::weak_ptr<const Source> owner;
        bool transient = false;
        uint64_t version = 0;
        bool drawable = false;
        Gpu gpu;
    };
    struct Key {
        const Source* source;
        unsigned options;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const Source*>()(key.source) ^ (std::size_t{key.options} << 1);
        }
    };

    std::unordered_map<Key, Slot, KeyHash> slots;
};

using GlMeshCache = GlResourceCache<Mesh, GlMeshBuffers>;
using GlTextureCache = GlResourceCache<Texture, GlTextureObject>;

}  // namespace engine
