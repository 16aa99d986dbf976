/*
 * Plays bursts of particles in a headless test world and checks what reaches the drawn frame:
 * particle count, alpha, position and mesh size. The fixture puts a camera and one ParticleSystem
 * into the world; a test adjusts the burst, calls Play, advances frames, and then reads the
 * system's mesh or the frame the backend recorded. Reading the drawn alpha advances time as well,
 * so the frame counts in the tests include those reads.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "support/CountingAllocator.h"
#include "support/RenderFixture.h"

namespace {

using render_test::RenderWorldFixture;
using testing_support::FRAME;

struct ParticleFixture : RenderWorldFixture {
    ParticleFixture() {
        AddCamera({0, 0, -10});
        engine::GameObject& object = world->CreateObject("Burst");
        system = &object.AddComponent<engine::ParticleSystem>();
        system->burst.burstCount = 12;
        system->burst.startLifetime = 0.5f;
        // With the two colours equal, a particle starts at alpha 0.9 whichever it takes, so only
        // fading can change it.
        system->burst.colorA = system->burst.colorB = {1.0f, 0.8f, 0.2f, 0.9f};
    }

    // Alpha of the first vertex of the drawn particle mesh.
    float DrawnAlpha() {
        // Frame runs one more frame, so a call to DrawnAlpha ages the particles by one step before
        // the alpha is read.
        const engine::RecordedFrame& frame = Frame();
        EXPECT_EQ(frame.items.size(), 1u);
        EXPECT_EQ(frame.items[0].mesh, system->GetMesh().get());
        return system->GetMesh()->colors.at(0).w;
    }

    engine::ParticleSystem* system = nullptr;
};

TEST(ParticleSystem, PlayEmitsTheBurstWhichFadesAndDiesAfterItsLifetime) {
    ParticleFixture f;
    EXPECT_FALSE(f.system->IsPlaying());
    f.system->Play();
    EXPECT_EQ(f.system->AliveCount(), 12u);
    EXPECT_FLOAT_EQ(f.system->StartLifetime(), 0.5f);

    // The first frame's update ages the particles by one step before they are drawn.
    EXPECT_NEAR(f.DrawnAlpha(), 0.9f * (1.0f - FRAME / 0.5f), 1e-4f);
    // A flat particle is one quad of 4 vertices and 6 indices, so 12 particles give 48 and 72.
    EXPECT_EQ(f.system->GetMesh()->vertices.size(), 12u * 4u);
    EXPECT_EQ(f.system->GetMesh()->triangles.size(), 12u * 6u);
    // The alpha read above was frame 1, these make 14, and the next read draws frame 15 of 30: 0.9
    // * (1 - 15 / 30) = 0.45.
    f.Step(13);
    EXPECT_NEAR(f.DrawnAlpha(), 0.45f, 1e-3f);  // 15 frames: half its life
    EXPECT_TRUE(f.system->IsPlaying());

    f.Step(14);  // 29 frames: just short of the lifetime
    EXPECT_EQ(f.system->AliveCount(), 12u);
    f.Step(2);  // 31 frames: past half a second
    EXPECT_EQ(f.system->AliveCount(), 0u);
    EXPECT_FALSE(f.system->IsPlaying());
    EXPECT_TRUE(f.hooks.Backend().LastFrame().items.empty());
}

TEST(ParticleSystem, WithoutFadeTheParticlesKeepTheirAlpha) {
    ParticleFixture f;
    f.system->burst.fade = false;
    f.system->Play();
    // With the read below this is frame 21 of 30, where fading would have left 0.9 * 9 / 30 =
    // 0.27.
    f.Step(20);
    EXPECT_NEAR(f.DrawnAlpha(), 0.9f, 1e-6f);
}

TEST(ParticleSystem, ParticlesStayInTheWorldWhenTheirObjectMoves) {
    ParticleFixture f;
    f.system->burst.gravity = 0.0f;
    // Without speed or gravity the particles stay where they were emitted, so the mesh centre is
    // the emission point.
    f.system->burst.speedMin = f.system->burst.speedMax = 0.0f;
    f.system->transform().SetLocalPosition({3, 0, 0});
    f.system->Play();
    // Moved after Play: the mesh holds world positions, so its centre must stay at 3 and not
    // follow to 100.
    f.system->transform().SetLocalPosition({100, 0, 0});
    f.Frame();
    const engine::Bounds bounds = f.system->GetMesh()->LocalBounds();
    EXPECT_NEAR(bounds.center.x, 3.0f, 1e-4f);
}

TEST(ParticleSystem, DeactivatingClearsTheBurstAndPlayingAgainRestartsIt) {
    ParticleFixture f;
    f.system->Play();
    f.Step(10);
    f.system->gameObject().SetActive(false);
    EXPECT_EQ(f.system->AliveCount(), 0u);
    f.system->gameObject().SetActive(true);
    f.system->Play();
    EXPECT_EQ(f.system->AliveCount(), 12u);
    // One step into a new life gives 0.87; an age kept from the 10 earlier frames would give about
    // 0.57.
    EXPECT_NEAR(f.DrawnAlpha(), 0.9f * (1.0f - FRAME / 0.5f), 1e-4f);
}

TEST(ParticleSystem, CubeParticlesAreSixQuadsEach) {
    ParticleFixture f;
    f.system->burst.cubes = true;
    f.system->Play();
    f.Frame();
    EXPECT_EQ(f.system->GetMesh()->vertices.size(), 12u * 24u);
    EXPECT_FALSE(f.system->GetMaterial()->unlit);
    const engine::Bounds bounds = f.system->GetMesh()->LocalBounds();
    EXPECT_GT(bounds.extents.x, 0.0f);
}

TEST(ParticleSystem, ACopyHasItsOwnBurst) {
    ParticleFixture f;
    f.system->Play();
    f.Frame();
    auto& copy =
        *f.world->Instantiate(f.system->gameObject()).GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(copy.burst.burstCount, 12);
    // The copy takes the burst settings but neither the live particles nor the mesh.
    EXPECT_EQ(copy.AliveCount(), 0u);
    EXPECT_EQ(copy.GetMesh(), nullptr);
    copy.Play();
    EXPECT_NE(copy.GetMesh(), f.system->GetMesh());
}

TEST(ParticleSystem, SpreadUsesItsOwnRandomStreamNotTheGames) {
    ParticleFixture f;
    f.system->Play();
    f.Frame();
    const glm::vec3 first = f.system->GetMesh()->vertices[0];
    // Another World starts its particle stream from the same seed: the same burst.
    ParticleFixture g;
    // The first World is still alive and has already drawn its numbers; a stream shared between
    // Worlds would give other positions here.
    g.system->Play();
    g.Frame();
    EXPECT_EQ(g.system->GetMesh()->vertices[0], first);
}

TEST(ParticleSystem, BurstsAfterTheFirstAllocateNothing) {
    ParticleFixture f;
    f.system->burst.cubes = true;
    f.system->Play();
    f.Step(40);  // the first burst lives and dies, every buffer reaches its size
    engine::World& world = f.world.World();
    const long long before = testing_support::allocations.load();
    for (int burst = 0; burst < 3; ++burst) {
        f.system->Play();
        for (int frame = 0; frame < 40; ++frame) {
            // Update and RenderFrame are called directly, so the rest of a world step stays out of
            // the count.
            f.system->Update();
            engine::RenderWorld::RenderFrame(world, f.hooks.Backend());
        }
    }
    EXPECT_EQ(testing_support::allocations.load() - before, 0);
}

}  // namespace
