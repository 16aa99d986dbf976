// Destroy (at the end of the frame) against DestroyImmediate (at once).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using probe::CallLog;
using probe::Probe;
using probe::Ticking;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::TestWorld;

// Gives the tests below the log, the world and Make, which creates a named object carrying a Probe
// that logs under the same name.
class Destroying : public probe::ProbeTest {};

// The victim comes after the killer in update order, so a destroy that acted at once would cost it
// this frame's Update and routine. It gets both, and ends only after them.
TEST_F(Destroying, DestroyLetsTheObjectFinishItsFrameAndEndsItAfterTheRoutines) {
    Probe& killer = Make("killer");
    Probe& victim = Make("victim");
    // Turns false once the object is gone, which lets the test ask about the victim without
    // touching it.
    Ref<GameObject> victimRef(victim.gameObject());
    world.Step();
    log.Take();
    killer.onUpdate = [&](Probe& self) {
        self.gameObject().world().Destroy(victim.gameObject());
        self.onUpdate = nullptr;
    };
    victim.StartRoutine(Ticking(&log, "victim.routine"));
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("killer.Update", "victim.Update", "victim.routine",
                                        "victim.OnDisable", "victim.OnDestroy"));
    EXPECT_FALSE(victimRef);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("killer.Update"));
}

// The whole subtree is disabled first, parents before children, and only then destroyed in the
// same order. No OnDestroy therefore runs while a descendant is still enabled.
TEST_F(Destroying, DestroyImmediateEndsTheObjectAndItsChildrenAtOnce) {
    Probe& parent = Make("parent");
    Probe& child = Make("child", &parent.transform());
    Probe& grandchild = Make("grandchild", &child.transform());
    Ref<GameObject> grandRef(grandchild.gameObject());
    GameObject& keeper = world->CreateObject("keeper");
    world.Step();
    log.Take();
    std::size_t before = world->ObjectCount();

    world->DestroyImmediate(child.gameObject());
    EXPECT_THAT(log.Take(), ElementsAre("child.OnDisable", "grandchild.OnDisable",
                                        "child.OnDestroy", "grandchild.OnDestroy"));
    EXPECT_FALSE(grandRef);
    EXPECT_EQ(parent.transform().ChildCount(), 0);
    // The child and grandchild are gone; the parent and the keeper remain.
    EXPECT_EQ(world->ObjectCount(), before - 2);
    EXPECT_EQ(world->Find("child"), nullptr);
    EXPECT_EQ(world->Find("keeper"), &keeper);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("parent.Update"));
}

// The immediate destroy overtakes two deferred requests for the same object, and the Step must
// drop those without a second OnDestroy. There is no Start in the log because the object went
// before its first frame.
TEST_F(Destroying, DestroyingTwiceOrBothWaysCallsOnDestroyOnce) {
    Probe& p = Make("p");
    world->Destroy(p.gameObject());
    world->Destroy(p.gameObject());
    world->DestroyImmediate(p.gameObject());
    world->DestroyImmediate(p.gameObject());
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"));
}

// OnDisable was already sent by SetActive(false) and is not repeated: it answers a change from
// enabled to disabled, not the destruction itself.
TEST_F(Destroying, AnInactiveObjectThatOnceWokeHearsOnlyOnDestroy) {
    Probe& p = Make("p");
    p.gameObject().SetActive(false);
    log.Take();
    world->DestroyImmediate(p.gameObject());
    EXPECT_THAT(log.Take(), ElementsAre("p.OnDestroy"));
}

TEST_F(Destroying, AnObjectDestroyedInsideItsOwnDeactivationIsDisabledBeforeItIsDestroyed) {
    Probe& first = Make("first");
    GameObject& go = first.gameObject();
    go.AddComponent<Probe>(log, "second");
    go.AddComponent<BoxCollider>();
    // Destroys the object while its deactivation has reached only the first component. The second
    // must still get its OnDisable before either OnDestroy, and the collider's volume must leave
    // the physics world, hence the counts of 1 before and 0 after.
    first.onDisable = [](Probe& self) {
        self.gameObject().world().DestroyImmediate(self.gameObject());
    };
    log.Take();
    EXPECT_EQ(engine::Physics::Of(*world).VolumeCount(), 1u);
    go.SetActive(false);
    EXPECT_THAT(log.Take(), ElementsAre("first.OnDisable", "second.OnDisable", "first.OnDestroy",
                                        "second.OnDestroy"));
    EXPECT_EQ(engine::Physics::Of(*world).VolumeCount(), 0u);
    world.Step();
}

TEST_F(Destroying, ObjectsDestroyedFromOnDestroyGoInTheSameEndOfFrame) {
    Probe& a = Make("a");
    Probe& b = Make("b");
    Probe& c = Make("c");
    // One object is ended on the spot and another is queued while the queue is being carried out.
    // Both must be gone by the end of this frame, not the next.
    a.onDestroy = [&](Probe& self) {
        self.gameObject().world().DestroyImmediate(b.gameObject());
        self.gameObject().world().Destroy(c.gameObject());
    };
    log.Take();
    world->Destroy(a.gameObject());
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update",
                                        "c.Update", "a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                        "b.OnDestroy", "c.OnDisable", "c.OnDestroy"));
    EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(Destroying, TheWorldEndsEveryObjectWhenItGoes) {
    CallLog lines;
    {
        // A world of its own inside a block, so that its destruction can be observed. The log is
        // declared outside the block because the probes write to it while the world goes.
        TestWorld w;
        w->CreateObject("a").AddComponent<Probe>(lines, "a");
        GameObject& b = w->CreateObject("b");
        b.AddComponent<Probe>(lines, "b").onDestroy = [](Probe& self) {
            // Made while the world ends: ended too.
            self.gameObject().world().CreateObject("late");
        };
        w->CreateObject("c", &b.transform()).AddComponent<Probe>(lines, "c");
        lines.Take();
    }
    // Each root is ended with its subtree before the next root: a is finished before b is
    // disabled, and c, a child of b, is disabled before b is destroyed.
    EXPECT_THAT(lines.Take(), ElementsAre("a.OnDisable", "a.OnDestroy", "b.OnDisable",
                                          "c.OnDisable", "b.OnDestroy", "c.OnDestroy"));
}

// Requests must leave the list once carried out, or a long run would gather entries for objects
// that no longer exist.
TEST_F(Destroying, ADeferredDestroyIsForgottenOnceCarriedOut) {
    Probe& victim = Make("victim");
    Probe& other = Make("other");
    world->Destroy(victim.gameObject());
    world->Destroy(other.gameObject());
    EXPECT_EQ(world->PendingDestroyCount(), 2u);

    world.Step();

    EXPECT_EQ(world->PendingDestroyCount(), 0u);
    EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(Destroying, ADestroyAskedForByAnOnDestroyIsCarriedOutInTheSameFlush) {
    Probe& first = Make("first");
    Probe& second = Make("second");
    Ref<GameObject> secondRef(second.gameObject());
    // Asks for another destroy while the list of requests is being worked through, so the flush
    // has to pick up entries that are added behind it.
    first.onDestroy = [&](Probe&) { world->Destroy(*secondRef); };
    world->Destroy(first.gameObject());

    world.Step();

    EXPECT_FALSE(secondRef);
    EXPECT_EQ(world->PendingDestroyCount(), 0u);
}

TEST_F(Destroying, SceneReloadsDoNotPileUpDeferredDestroys) {
    world->Scenes().Register("CoreTest.SelfEnding", [this](World& w) {
        for (int i = 0; i < 3; ++i) {
            Probe& p = w.CreateObject("shortLived").AddComponent<Probe>(log, "shortLived");
            p.onStart = [&w](Probe& self) { w.Destroy(self.gameObject()); };
        }
    });
    // Each round leaves time for the whole cycle: the load takes effect at the end of the first
    // frame, the three Starts ask for their destroys in the second, and the end of that frame
    // carries them out.
    for (int reload = 0; reload < 4; ++reload) {
        world->Scenes().LoadScene("CoreTest.SelfEnding");
        world.Step(3);
        EXPECT_EQ(world->PendingDestroyCount(), 0u) << "after reload " << reload;
    }
}

}  // namespace
}  // namespace engine
