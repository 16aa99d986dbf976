#pragma once
// GPU copies of meshes and textures, made on first draw and kept while the source lives.
//
// A copy is keyed by the source's address and checked against the source's weak owner and
// version: a changed source is uploaded again into the same buffers, and Sweep (once a frame)
// frees the copies of sources that are gone. A source not held by a std::shared_ptr has no
// owner to watch, so its copy lasts one frame only.
//
// A source that cannot be drawn (an index past the vertices, pixels that do not fill the size)
// logs one warning per version and is skipped.
#include <epoxy/gl.h>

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
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    MeshNormals normals = MeshNormals::Flat;

    bool Upload(const Mesh& mesh, std::string& error);
    void Free();
};

struct GlTextureObject {
    GLuint id = 0;

    bool Upload(const Texture& texture, std::string& error);
    void Free();
};

template <class Source, class Gpu>
class GlResourceCache {
public:
    GlResourceCache() = default;
    ~GlResourceCache() { Clear(); }
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // The up-to-date GPU copy, or nullptr when the source has nothing drawable.
    const Gpu* Find(const Source& source) {
        auto [found, inserted] = slots.try_emplace(&source);
        Slot& slot = found->second;
        const bool fresh = !inserted && slot.version == source.Version() &&
                           (slot.transient || !slot.owner.expired());
        if (!fresh) {
            slot.owner = source.weak_from_this();
            slot.transient = slot.owner.expired();
            slot.version = source.Version();
            std::string error;
            slot.drawable = slot.gpu.Upload(source, error);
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

    std::unordered_map<const Source*, Slot> slots;
};

using GlMeshCache = GlResourceCache<Mesh, GlMeshBuffers>;
using GlTextureCache = GlResourceCache<Texture, GlTextureObject>;

}  // namespace engine
