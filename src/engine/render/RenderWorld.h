#pragma once
// RenderWorld: what there is to draw in one World, and the render step of its frame.
//
// Cameras, lights, renderers, particle systems and 3D texts add themselves while they are
// enabled on an active object (OnEnable / OnDisable); widget canvases add themselves as
// overlays. RenderFrame then draws one frame:
//   1. the screen size becomes the backend's drawable size; BeginFrame with the main camera's
//      view and sky and the first light (no light: ambient only; no camera: the sky and the
//      overlays only);
//   2. particle systems rebuild their quads to face the camera; texts rebuild their glyphs
//      when the text changed and are drawn turned toward the camera;
//   3. every enabled renderer with a mesh and a material, every playing particle system and
//      every text, when its world bounds reach into the view: the opaque ones first in
//      registration order, then the transparent ones from the farthest to the nearest (the
//      backend draws in call order); a renderer's mesh gives way to its distant stand-in
//      (Mesh::distant) where the two differ by at most DISTANT_PIXELS on the screen;
//   4. the overlays by their order, then in registration order; EndFrame.
// Steady frames allocate nothing: the item lists keep their capacity.
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The tag of the camera that draws the frame when several are active.
inline constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
class Overlay;
class Component;

class RenderWorld final : public WorldService {
public:
    static constexpr glm::ivec2 DEFAULT_SCREEN_SIZE{720, 1280};
    // How far apart, in drawable pixels, a mesh and its distant stand-in may be where the
    // stand-in is drawn: a bevel two pixels wide reads as an edge of a slightly other shade,
    // which the eye does not tell from a sharp one.
    static constexpr float DISTANT_PIXELS = 2.0f;

    // The RenderWorld of the component's World.
    [[nodiscard]] static RenderWorld& Of(const Component& component);
    static void RenderFrame(World& world, RenderBackend& backend);
    // A frame begun with its setup (step 1) and ended with nothing drawn, for runs where no one
    // looks at the picture: the screen size, the sky and the light stay those of the scene.
    static void RenderSetupOnly(World& world, RenderBackend& backend);

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(TextMesh& text);
    void Remove(TextMesh& text);
    // NOTE: an overlay is held by address: remove it before it goes.
    void AddOverlay(Overlay& overlay);
    void RemoveOverlay(Overlay& overlay);

    [[nodiscard]] Camera* MainCamera() const;
    [[nodiscard]] Light* MainLight() const;

    // Drawable size of the last rendered frame (DEFAULT_SCREEN_SIZE before the first).
    [[nodiscard]] glm::ivec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(glm::ivec2 size) { screenSize = size; }

    // Particle spread draws from a stream of its own, so effects never shift the game's random
    // sequence; it is fixed at start, so a run is still repeatable.
    [[nodiscard]] std::mt19937& ParticleRandom() { return particleRandom; }

    // Items handed to the backend in the last frame, in drawing order.
    [[nodiscard]] std::size_t LastDrawCount() const { return lastDrawCount; }

private:
    // Registered components by weak reference, in registration order.
    template <class T>
    class List {
    public:
        void Add(T& item) {
            Prune();
            for (const Ref<T>& ref : items) {
                if (ref.Get() == &item) {
                    return;
                }
            }
            items.emplace_back(item);
        }
        void Remove(T& item) {
            std::erase_if(items, [&](const Ref<T>& ref) { return !ref || ref.Get() == &item; });
        }
        void Prune() {
            std::erase_if(items, [](const Ref<T>& ref) { return !ref; });
        }
        template <class F>
        void ForEach(F&& visit) const {
            for (const Ref<T>& ref : items) {
                if (T* item = ref.Get()) {
                    visit(*item);
                }
            }
        }

    private:
        std::vector<Ref<T>> items;
    };

    void Draw(RenderBackend& backend);
    [[nodiscard]] FrameSetup MakeSetup(const Camera* camera) const;
    void CollectItems(const Camera& camera, const FrameSetup& setup);
    // The mesh to draw for `mesh` placed by `model` within `bounds`: its distant stand-in where
    // the difference is too small to see.
    [[nodiscard]] const Mesh* ForDistance(const Mesh& mesh, const glm::mat4& model,
                                          const Bounds& bounds) const;
    // Whether all of `bounds` lies past the fog's end and below the camera, where drawing it
    // changes nothing on the screen.
    [[nodiscard]] bool LostInFog(const Bounds& bounds) const;
    // The nearest `bounds` come to the camera along the view.
    [[nodiscard]] float NearestAlongView(const Bounds& bounds) const;
    // Files the item as opaque or transparent when its bounds reach into the view.
    void Collect(const Mesh* mesh, const Material* material, const glm::mat4& model,
                 const Bounds& bounds);
    void Submit(RenderBackend& backend);

    List<Camera> cameras;
    List<Light> lights;
    List<MeshRenderer> renderers;
    List<ParticleSystem> particles;
    List<TextMesh> texts;
    std::vector<Overlay*> overlays;
    glm::ivec2 screenSize = DEFAULT_SCREEN_SIZE;
    std::mt19937 particleRandom{0x5EEDu};
    // The frame being collected: view planes and the camera's position and forward for depth.
    Frustum frustum;
    glm::vec3 viewOrigin{0.0f};
    glm::vec3 viewForward{0.0f, 0.0f, 1.0f};
    // Drawable pixels that one unit covers one unit ahead of the camera.
    float pixelsPerUnit = 0.0f;
    // Depth along the view past which everything has faded wholly into the fog; infinite when
    // the fog never gets there.
    float fullFogDepth = 0.0f;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::size_t lastDrawCount = 0;
};

}  // namespace engine
