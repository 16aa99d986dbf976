// The ribbon behind the character.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerTrail.h"
#include "support/TestWorld.h"

namespace {

using game::PlayerTrail;

struct TrailWorld {
    TrailWorld() {
        engine::GameObject& object = world->CreateObject("Trail");
        renderer = &object.AddComponent<engine::MeshRenderer>();
        trail = &object.AddComponent<PlayerTrail>();
    }
    testing_support::TestWorld world;
    engine::MeshRenderer* renderer = nullptr;
    PlayerTrail* trail = nullptr;
};

TEST(PlayerTrail, FollowsItsObjectNarrowingAndFadingTowardTheTail) {
    TrailWorld t;
    for (int i = 1; i <= 3; ++i) {
        t.trail->transform().SetPosition({0.0f, 0.0f, static_cast<float>(i)});
        t.world.Step();
    }
    ASSERT_TRUE(t.renderer->mesh);
    const engine::Mesh& mesh = *t.renderer->mesh;
    ASSERT_EQ(mesh.vertices.size(), 2u * PlayerTrail::POINTS);
    // Built around the object: the newest point is the object itself, full width, opaque.
    EXPECT_EQ(mesh.vertices[0], glm::vec3(-0.5f * t.trail->width, 0.0f, 0.0f));
    EXPECT_EQ(mesh.vertices[1], glm::vec3(0.5f * t.trail->width, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(mesh.colors[0].w, t.trail->color.a);
    // One frame back, one unit behind and a little narrower.
    EXPECT_FLOAT_EQ(mesh.vertices[2].z, -1.0f);
    EXPECT_GT(mesh.vertices[2].x, mesh.vertices[0].x);
    // Points not sampled yet lie on the oldest one (where the object was enabled), invisible.
    const glm::vec3 tail = mesh.vertices[2 * PlayerTrail::POINTS - 1];
    EXPECT_FLOAT_EQ(tail.z, -3.0f);
    EXPECT_EQ(tail.x, 0.0f);
    EXPECT_EQ(mesh.colors.back().w, 0.0f);
}

TEST(PlayerTrail, StartsAfreshWhenShownAgain) {
    TrailWorld t;
    t.world.Step(PlayerTrail::POINTS + 4);
    EXPECT_EQ(t.trail->SampleCount(), PlayerTrail::POINTS);
    t.trail->gameObject().SetActive(false);
    t.trail->transform().SetPosition({4.0f, 1.0f, 9.0f});
    t.trail->gameObject().SetActive(true);
    EXPECT_EQ(t.trail->SampleCount(), 1);
    EXPECT_EQ(t.trail->Sample(0), glm::vec3(4.0f, 1.0f, 9.0f));
}

}  // namespace
