#pragma once
// Small movers for the Gallery scene, where the art is shown on its own: a turntable that
// turns a piece (or rocks it, for wide pieces) so every side shows, a loop that plays a burst
// again and again, and slow waves on a water grid.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace game::art {

// Turns its object about the world's vertical axis. With swayDegrees above 0 it rocks back and
// forth by that much instead, around the yaw it had at its first frame.
class Turntable : public engine::ComponentT<Turntable> {
public:
    float degreesPerSecond = 40.0f;
    float swayDegrees = 0.0f;

    void Start() override;
    void Update() override;

private:
    float baseYaw = 0.0f;
    float elapsed = 0.0f;
};

// Plays the ParticleSystem on its object at its first frame and then every `period` seconds.
class BurstLoop : public engine::ComponentT<BurstLoop> {
public:
    float period = 1.2f;

    void Start() override;
    void Update() override;

private:
    float sinceLastPlay = 0.0f;
};

// Lifts the vertices of its MeshRenderer's mesh by drifting Perlin noise, as the game's water
// does; normals stay up.
class GalleryWaves : public engine::ComponentT<GalleryWaves> {
public:
    float height = 0.6f;
    float noiseScale = 0.3f;
    float drift = 0.4f;  // noise units per second

    void Start() override;
    void Update() override;

private:
    std::vector<glm::vec3> flat;
    float offset = 0.0f;
};

}  // namespace game::art
