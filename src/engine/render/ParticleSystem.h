#pragma once
// ParticleSystem: a burst of particles from its object's position (pickup and crash effects).
//
// Play() emits `burst.burstCount` particles at once, each flying off in a random direction with a
// speed in [speedMin, speedMax], a colour picked between colorA and colorB and a size in
// [sizeMin, sizeMax]; they fall with `gravity`, shrink by `shrink` and fade out over
// `startLifetime` seconds of game time, then die. Playing again restarts the burst. Particles
// live in world space (moving the object after Play does not drag them); deactivating the
// object clears them. Spread draws from RenderWorld::ParticleRandom, never the game's random
// source.
//
// The particles are drawn as soft round quads facing the camera (or small spinning lit cubes)
// in one mesh that the renderer rebuilds each frame. Buffers are sized at the first Play:
// later bursts of the same size allocate nothing. A copy made by Instantiate gets the settings
// and buffers of its own.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// How a burst looks: one description, so an effect is a name and these values, and scene data
// lists them as the component's own fields.
struct BurstSettings {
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

    void Fields(FieldVisitor& v);
    bool operator==(const BurstSettings&) const = default;
};

class ParticleSystem final : public ComponentT<ParticleSystem> {
public:
    BurstSettings burst;

    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return !state.alive.empty(); }
    [[nodiscard]] float StartLifetime() const { return burst.startLifetime; }
    [[nodiscard]] std::size_t AliveCount() const { return state.alive.size(); }

    void Fields(FieldVisitor& v) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Rebuilds the mesh, in world space, for a camera with the given right and up axes.
    void BuildMesh(glm::vec3 cameraRight, glm::vec3 cameraUp);
    // Null until the first Play.
    [[nodiscard]] const std::shared_ptr<Mesh>& GetMesh() const { return state.mesh; }
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return state.material; }

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec3 spinAxis;
        Color color;
        float size;
        float age;
    };
    // What a burst leaves behind; a copy starts with none of it.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }

        std::vector<Particle> alive;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };

    void Prepare();
    [[nodiscard]] Particle Emit(glm::vec3 origin) const;
    void AddQuad(const Particle& p, float size, Color color, glm::vec3 right, glm::vec3 up);
    void AddCube(const Particle& p, float size, Color color);

    State state;
};

}  // namespace engine
