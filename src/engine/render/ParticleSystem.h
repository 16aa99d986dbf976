#pragma once
// ParticleSystem: a burst of particles from its object's position (pickup and crash effects).
//
// Play() emits `burstCount` particles at once, each flying off in a random direction with a
// speed in [speedMin, speedMax], a colour picked between colorA and colorB and a size in
// [sizeMin, sizeMax]; they fall with `gravity`, shrink by `shrink` and fade out over
// `startLifetime` seconds of game time. Particles live in world space (moving the object after
// Play does not drag them). Spread draws from RenderWorld::ParticleRandom, never the game's
// random source. The particles are drawn as camera-facing quads in one mesh rebuilt each frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class ParticleSystem : public ComponentT<ParticleSystem> {
public:
    int burstCount = 20;
    float startLifetime = 1.0f;
    float speedMin = 2.0f;
    float speedMax = 5.0f;
    float sizeMin = 0.15f;
    float sizeMax = 0.3f;
    float gravity = 9.0f;     // units per second squared, downward
    float shrink = 0.5f;      // fraction of its size a particle has lost at the end of its life
    float upwardBias = 0.5f;  // added to the random direction's y before it is normalized
    Color colorA{1, 1, 1, 1};
    Color colorB{1, 1, 1, 1};
    bool fade = true;
    bool cubes = false;  // small spinning cubes instead of flat quads

    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] float StartLifetime() const { return startLifetime; }
    [[nodiscard]] std::size_t AliveCount() const;

    void Fields(FieldVisitor& v) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Rebuilds `mesh` for a camera at cameraPosition with the given right and up axes.
    void BuildMesh(glm::vec3 cameraRight, glm::vec3 cameraUp);
    [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return material; }

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        Color color;
        float size;
        float age;
    };
    std::vector<Particle> alive;  // reserved for burstCount: steady play allocates nothing
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

}  // namespace engine
