/*
 * Animates display pieces frame by frame: the yaw of a turntable, the replays of a particle burst
 * and the vertex heights of a water grid. The three components do not depend on each other, but
 * each sets its starting state in Start, and its Update builds on that.
 */
#include "scenes/art/GalleryMotion.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game::art {

void Turntable::Start() {
    baseYaw = transform().EulerAngles().y;
}

void Turntable::Update() {
    const float dt = engine::Time::DeltaTime();
    elapsed += dt;
    if (swayDegrees > 0.0f) {
        // One full swing takes as long as a whole turn would at this speed.
        const float phase = glm::radians(degreesPerSecond) * elapsed;
        glm::vec3 euler = transform().EulerAngles();
        // Computed from baseYaw and the total time, so rounding never adds up; at 40 degrees per
        // second a full swing takes 9 seconds.
        euler.y = baseYaw + swayDegrees * std::sin(phase);
        transform().SetEulerAngles(euler);
        return;
    }
    transform().Rotate({0.0f, degreesPerSecond * dt, 0.0f}, true);
}

void BurstLoop::Start() {
    if (auto* system = gameObject().GetComponent<engine::ParticleSystem>()) {
        system->Play();
    }
    sinceLastPlay = 0.0f;
}

void BurstLoop::Update() {
    sinceLastPlay += engine::Time::DeltaTime();
    if (sinceLastPlay < period) {
        return;
    }
    // Keeps the overshoot: 1.25 s against a period of 1.2 leaves 0.05, so the rhythm holds over
    // uneven frames.
    sinceLastPlay -= period;
    if (auto* system = gameObject().GetComponent<engine::ParticleSystem>()) {
        system->Play();
    }
}

void GalleryWaves::Start() {
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
        renderer && renderer->mesh) {
        flat = renderer->mesh->vertices;
    }
}

void GalleryWaves::Update() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    // A size mismatch means that flat does not describe this mesh, for instance when Start found
    // none.
    if (!renderer || !renderer->mesh || renderer->mesh->vertices.size() != flat.size()) {
        return;
    }
    offset += drift * engine::Time::DeltaTime();
    auto& vertices = renderer->mesh->vertices;
    for (size_t i = 0; i < flat.size(); ++i) {
        const glm::vec3 p = flat[i];
        // Starts from the flat height each frame, so the waves do not pile up.
        vertices[i].y = p.y + height * engine::PerlinNoise(noiseScale * p.x + offset,
                                                           noiseScale * p.z + offset);
    }
    renderer->mesh->MarkChanged();
}

}  // namespace game::art
