// Steady play must not touch the heap: components here start, stop and finish routines every
// frame and volumes meet and part, and after a warm-up no frame allocates anything.
//
// NOTE: this file replaces the global operator new of the whole test program (through the
// counting allocator of tests/support).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "support/CountingAllocator.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

Routine Hopping(Ref<Transform> body, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        body->SetLocalPosition(body->LocalPosition() + glm::vec3(0.0f, 0.01f, 0.0f));
    }
    co_await WaitSeconds(0.02f);
    co_await WaitRealSeconds(0.01f);
    co_await EndOfFrame();
    glm::vec3 landed = body->LocalPosition();
    landed.y = 0.0f;
    body->SetLocalPosition(landed);
}

Routine Lingering() {
    for (;;) {
        co_await WaitSeconds(1.0f);
    }
}

Routine Joining(RoutineHandle other) {
    co_await WaitRoutine{other};
}

// Starts routines of every kind each frame, and stops one it started the frame before.
class Churner : public ComponentT<Churner> {
public:
    int frame = 0;
    int contacts = 0;
    RoutineHandle lingering;

    void Update() override {
        ++frame;
        RoutineHandle hop = StartRoutine(Hopping(&transform(), frame % 4));
        StartRoutine(Joining(hop));
        StopRoutine(lingering);
        lingering = StartRoutine(Lingering());
        // Sweep back and forth along z, meeting and leaving the fixed volumes.
        glm::vec3 at = transform().LocalPosition();
        at.z = static_cast<float>(frame % 20);
        transform().SetLocalPosition(at);
    }
    void OnTriggerEnter(Collider&) override { ++contacts; }
};

TEST(Allocation, SteadyFramesWithRoutinesAndContactsAllocateNothing) {
    TestWorld world;
    std::vector<Churner*> churners;
    for (int i = 0; i < 40; ++i) {
        GameObject& go = world->CreateObject("churner");
        go.transform().SetLocalPosition({static_cast<float>(i % 5), 0.0f, 0.0f});
        go.AddComponent<BoxCollider>().isTrigger = true;
        churners.push_back(&go.AddComponent<Churner>());
    }
    for (int z = 0; z < 20; z += 3) {
        GameObject& post = world->CreateObject("post");
        post.transform().SetLocalPosition({2, 0, static_cast<float>(z)});
        post.AddComponent<SphereCollider>().radius = 2.0f;
    }
    world.Step(60);  // warm-up: pools and lists reach their working size

    using testing_support::allocations;
    const long long beforeProbe = allocations.load();
    auto* probe = new std::vector<int>(3);
    const long long probed = allocations.load() - beforeProbe;
    delete probe;
    ASSERT_EQ(probed, 2) << "the counter must see allocations";

    const long long beforeSteps = allocations.load();
    world.Step(120);
    EXPECT_EQ(allocations.load() - beforeSteps, 0);
    EXPECT_GT(churners[0]->contacts, 10);
    EXPECT_GT(world->Routines().RunningCount(), 40u);
}

}  // namespace
}  // namespace engine
