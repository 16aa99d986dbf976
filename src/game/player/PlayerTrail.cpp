/*
 * Keeps the object's last world positions in a ring buffer and turns them into a flat ribbon mesh.
 * Enabling empties the history and stores one position; each update then stores another and
 * rewrites the vertices and colours. The mesh is built once, on the first update that finds a
 * renderer, and edited in place from then on.
 */
#include "game/player/PlayerTrail.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace game {

glm::vec3 PlayerTrail::Sample(int age) const {
    // POINTS is added before the remainder so that the index stays non-negative for ages 0 to 15:
    // with newest 2 and age 5 it is (2 - 5 + 16) % 16 = 13.
    return history[static_cast<std::size_t>((newest - age + POINTS) % POINTS)];
}

void PlayerTrail::Fields(engine::FieldVisitor& v) {
    v("width", width, engine::FieldRange{0, 10});
    v("color", color);
}

void PlayerTrail::OnEnable() {
    // A trail shown again (after a revive) starts afresh where the character now is.
    samples = 0;
    Remember(transform().Position());
}

void PlayerTrail::Update() {
    Remember(transform().Position());
    RebuildMesh();
}

void PlayerTrail::Remember(glm::vec3 position) {
    newest = (newest + 1) % POINTS;
    history[static_cast<std::size_t>(newest)] = position;
    samples = samples < POINTS ? samples + 1 : POINTS;
}

void PlayerTrail::RebuildMesh() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        return;
    }
    if (!mesh) {
        mesh = std::make_shared<engine::Mesh>();
        mesh->name = "Trail";
        mesh->vertices.resize(2 * POINTS);
        mesh->normals.assign(2 * POINTS, glm::vec3(0.0f, 1.0f, 0.0f));
        mesh->uv.assign(2 * POINTS, glm::vec2(0.0f));
        mesh->colors.resize(2 * POINTS);
        // Both windings: the ribbon is seen from above and, mid-hop, from below.
        for (uint32_t i = 0; i + 1 < POINTS; ++i) {
            uint32_t a = 2 * i;
            uint32_t b = a + 1;
            uint32_t c = a + 2;
            uint32_t d = a + 3;
            // Points i and i + 1 span the quad a, b, c, d; the last two triangles are the first
            // two reversed.
            mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d, a, b, c, b, d, c});
        }
        renderer->mesh = mesh;
    }
    glm::vec3 origin = transform().Position();
    // At least one sample must exist here, or samples - 1 would be negative; Update guarantees it
    // by calling Remember first.
    for (int age = 0; age < POINTS; ++age) {
        // Points not sampled yet collapse onto the oldest one, so the ribbon has no stray tail.
        glm::vec3 p = Sample(age < samples ? age : samples - 1) - origin;
        // Runs from 1 at the newest point to 0 at age 15, scaling both width and alpha, so the
        // tail ends in a transparent point.
        float left = 1.0f - static_cast<float>(age) / static_cast<float>(POINTS - 1);
        glm::vec3 side(0.5f * width * left, 0.0f, 0.0f);
        auto i = static_cast<std::size_t>(2 * age);
        mesh->vertices[i] = p - side;
        mesh->vertices[i + 1] = p + side;
        glm::vec4 c(color.r, color.g, color.b, color.a * left);
        mesh->colors[i] = c;
        mesh->colors[i + 1] = c;
    }
    mesh->MarkChanged();
}

}  // namespace game
