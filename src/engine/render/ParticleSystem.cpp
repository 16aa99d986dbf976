/*
 * Simulates a burst of particles on the CPU and writes them into one mesh that RenderWorld draws
 * like any other. Play fills the list of live particles, Update moves and expires them, and
 * BuildMesh turns what is left into triangles once the camera's axes are known. The three share
 * only `state`: the mesh and material come into being in Prepare, which Play runs first, so live
 * particles imply a mesh. Being registered between OnEnable and OnDisable is what gets a system
 * drawn.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float SPIN_DEGREES_PER_SECOND = 540.0f;
constexpr int DOT_TEXTURE_SIZE = 32;

struct CubeFace {
    glm::vec3 normal;
    glm::vec3 right;
    glm::vec3 up;
};

// Each face's right and up make its quads wind outward (see AddQuad).
std::array<CubeFace, 6> MakeCubeFaces() {
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::array<CubeFace, 6> faces{};
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 n = axes[i];
        // The up axis must not be parallel to the normal, or the cross product below would be
        // zero; the top and bottom faces therefore take z as up.
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // For n = (0,0,1) and up = (0,1,0) right becomes (-1,0,0), and AddQuad's -cross(right, up)
        // gives (0,0,1) again, the outward normal.
        faces[i] = {n, glm::cross(n, up), up};
    }
    return faces;
}

const std::array<CubeFace, 6> CUBE_FACES = MakeCubeFaces();

// A white disc whose alpha falls off toward the rim: round, soft particles from square quads.
std::shared_ptr<Texture> SoftDot() {
    // Built on the first call and then shared by the quad bursts of all systems.
    static const std::shared_ptr<Texture> dot = [] {
        auto texture = std::make_shared<Texture>(DOT_TEXTURE_SIZE, DOT_TEXTURE_SIZE);
        const float half = DOT_TEXTURE_SIZE * 0.5f;
        for (int y = 0; y < DOT_TEXTURE_SIZE; ++y) {
            for (int x = 0; x < DOT_TEXTURE_SIZE; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - half) / half;
                const float dy = (static_cast<float>(y) + 0.5f - half) / half;
                const float edge = 1.0f - std::sqrt(dx * dx + dy * dy);
                // Alpha stays full out to two thirds of the radius, then drops linearly to 0 at
                // the rim: at five sixths it is about one half. The square's corners lie beyond
                // the rim, where the clamp holds it at 0.
                const float alpha = std::clamp(edge * 3.0f, 0.0f, 1.0f);
                uint8_t* pixel = &texture->pixels[(size_t(y) * DOT_TEXTURE_SIZE + x) * 4];
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
            }
        }
        return texture;
    }();
    return dot;
}

float Unit(std::mt19937& random) {
    // 24 random bits: every value is exact in a float, and 1 is never reached.
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

// Runs at every Play, so changed settings take effect with the next burst, while the mesh and
// material are made once and keep their identity.
void ParticleSystem::Prepare() {
    if (!state.mesh) {
        state.mesh = std::make_shared<Mesh>();
        state.mesh->name = gameObject().name + " particles";
        state.material = std::make_shared<Material>();
        state.material->name = state.mesh->name;
        state.material->alphaBlend = true;
    }
    // Quads are flat and self-lit; cubes take the light so their spin shows.
    state.material->unlit = !burst.cubes;
    state.material->texture = burst.cubes ? nullptr : SoftDot();
    // A negative count must become 0 before the cast, which would otherwise turn it into a huge
    // size to reserve.
    const std::size_t count = static_cast<std::size_t>(std::max(burst.burstCount, 0));
    // A cube has 6 faces of 4 corners and 6 indices each, with no corners shared because each face
    // needs its own normal. Twenty cubes reserve 480 vertices and 720 indices, twenty quads 80 and
    // 120.
    const std::size_t corners = burst.cubes ? 24 : 4;
    const std::size_t indices = burst.cubes ? 36 : 6;
    state.alive.reserve(count);
    Mesh& mesh = *state.mesh;
    mesh.vertices.reserve(count * corners);
    mesh.normals.reserve(count * corners);
    mesh.uv.reserve(count * corners);
    mesh.colors.reserve(count * corners);
    mesh.triangles.reserve(count * indices);
}

// Takes eight numbers from the shared particle stream, so adding or dropping a draw changes every
// later particle of a run.
ParticleSystem::Particle ParticleSystem::Emit(glm::vec3 origin) const {
    std::mt19937& random = RenderWorld::Of(*this).ParticleRandom();
    // An even height in [-1, 1) with an even angle around the axis spreads directions evenly over
    // the sphere. The height goes into y below.
    const float z = Unit(random) * 2.0f - 1.0f;
    const float phi = Unit(random) * 2.0f * std::numbers::pi_v<float>;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 direction(ring * std::cos(phi), z, ring * std::sin(phi));
    direction.y += burst.upwardBias;
    const float length = glm::length(direction);
    // The bias thins out downward directions rather than forbidding them: with 0.5, straight down
    // stays straight down. With a bias of 1 it would cancel to zero length, and the particle goes
    // up instead.
    direction = length > 1e-5f ? direction / length : glm::vec3(0, 1, 0);
    const float speed = burst.speedMin + (burst.speedMax - burst.speedMin) * Unit(random);
    // The small z offset keeps three draws of exactly 0.5 from giving normalize a zero vector.
    const glm::vec3 spin =
        glm::normalize(glm::vec3(Unit(random) - 0.5f, Unit(random) - 0.5f, Unit(random) - 0.5f) +
                       glm::vec3(0.0f, 0.0f, 1e-3f));
    Particle p{};
    p.position = origin;
    p.velocity = direction * speed;
    p.spinAxis = spin;
    p.color = Lerp(burst.colorA, burst.colorB, Unit(random));
    p.size = burst.sizeMin + (burst.sizeMax - burst.sizeMin) * Unit(random);
    p.age = 0.0f;
    return p;
}

void ParticleSystem::Play() {
    Prepare();
    state.alive.clear();
    const glm::vec3 origin = transform().Position();
    for (int i = 0; i < burst.burstCount; ++i) {
        state.alive.push_back(Emit(origin));
    }
}

void ParticleSystem::Stop() {
    state.alive.clear();
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    const float lifetime = burst.startLifetime;
    for (Particle& p : state.alive) {
        p.age += dt;
        // Velocity changes before position, so the new speed carries this step: at 2 up, gravity 9
        // and a step of 0.1, it falls to 1.1 and the particle rises 0.11.
        p.velocity.y -= burst.gravity * dt;
        p.position += p.velocity * dt;
    }
    // With a lifetime of 0 the whole burst is gone after its first Update.
    std::erase_if(state.alive, [lifetime](const Particle& p) { return p.age >= lifetime; });
}

// `size` is half the quad's edge, since the corners lie that far to both sides of the centre.
void ParticleSystem::AddQuad(const Particle& p, float size, Color color, glm::vec3 right,
                             glm::vec3 up) {
    Mesh& mesh = *state.mesh;
    // Read before the corners are appended: a second quad starts at 4 and gets the indices 4,5,6
    // and 4,6,7.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const glm::vec3 r = right * size;
    const glm::vec3 u = up * size;
    // Corners bottom-left, top-left, top-right, bottom-right: cross(b - a, c - a) of each
    // triangle is -cross(right, up), which points back at the viewer.
    const glm::vec3 normal = -glm::normalize(glm::cross(right, up));
    const glm::vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                  p.position + r - u};
    const glm::vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const glm::vec4 rgba(color.r, color.g, color.b, color.a);
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(uvs[i]);
        mesh.colors.push_back(rgba);
    }
    for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) {
        mesh.triangles.push_back(base + index);
    }
}

void ParticleSystem::AddCube(const Particle& p, float size, Color color) {
    // The angle follows from the age alone, so no rotation is stored; after half a second a cube
    // has turned 270 degrees.
    const glm::quat spin =
        glm::angleAxis(glm::radians(p.age * SPIN_DEGREES_PER_SECOND), p.spinAxis);
    for (const CubeFace& face : CUBE_FACES) {
        Particle facePoint = p;
        // Each face's centre sits half an edge out from the cube's centre, matching the half edge
        // AddQuad takes, so the faces meet at the cube's edges.
        facePoint.position = p.position + spin * face.normal * size;
        AddQuad(facePoint, size, color, spin * face.right, spin * face.up);
    }
}

void ParticleSystem::BuildMesh(glm::vec3 cameraRight, glm::vec3 cameraUp) {
    if (!state.mesh) {
        return;
    }
    Mesh& mesh = *state.mesh;
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.triangles.clear();
    // Keeps the division below valid when the lifetime is 0.
    const float lifetime = burst.startLifetime > 0.0f ? burst.startLifetime : 1.0f;
    for (const Particle& p : state.alive) {
        const float life = std::clamp(p.age / lifetime, 0.0f, 1.0f);
        // Halved because AddQuad expects half an edge: size 0.3 with shrink 0.5 at half its life
        // gives 0.3 * 0.75 * 0.5 = 0.1125.
        const float size = p.size * (1.0f - burst.shrink * life) * 0.5f;
        Color color = p.color;
        if (burst.fade) {
            color.a *= 1.0f - life;
        }
        if (burst.cubes) {
            AddCube(p, size, color);
        } else {
            AddQuad(p, size, color, cameraRight, cameraUp);
        }
    }
    // The same Mesh object is refilled each frame, so its address does not show that the contents
    // differ.
    mesh.MarkChanged();
}

void BurstSettings::Fields(FieldVisitor& v) {
    v("burstCount", burstCount, FieldRange{0, 10000});
    v("startLifetime", startLifetime, FieldRange{0, 1000});
    v("speedMin", speedMin, FieldRange{0, 1000});
    v("speedMax", speedMax, FieldRange{0, 1000});
    v("sizeMin", sizeMin, FieldRange{0, 1000});
    v("sizeMax", sizeMax, FieldRange{0, 1000});
    v("gravity", gravity, FieldRange{-1000, 1000});
    v("shrink", shrink, FieldRange{0, 1});
    v("upwardBias", upwardBias, FieldRange{-10, 10});
    v("colorA", colorA);
    v("colorB", colorB);
    v("fade", fade);
    v("cubes", cubes);
}

void ParticleSystem::Fields(FieldVisitor& v) {
    burst.Fields(v);
}

void ParticleSystem::OnEnable() {
    RenderWorld::Of(*this).Add(*this);
}

void ParticleSystem::OnDisable() {
    // Enabling the system again starts it empty, but its mesh and buffers stay for the next Play.
    Stop();
    RenderWorld::Of(*this).Remove(*this);
}

}  // namespace engine
