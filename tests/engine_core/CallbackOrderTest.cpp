/*
 * Drives single components and small trees through activation, frames and destruction, and
 * compares the exact callback sequence each time. Probes write a line to a shared log for each
 * callback they receive, and Take hands over those lines and empties the log, so an expectation
 * covers just what happened since the Take before it. Calls made between frames show which
 * callbacks run inside the call itself, while a Step shows which ones wait for a frame. The log is
 * declared before the world in each test, so it outlives the probes that may still write to it
 * during teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using probe::CallLog;
using probe::OrderedProbe;
using probe::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::TestWorld;

// Awake and OnEnable have already been logged when AddComponent returns, whereas Start waits for
// the first Step. Later activations are checked as well: switching the object off stops Update,
// and switching it back on brings OnEnable without a second Start.
TEST(CallbackOrder, AnObjectCreatedActiveWakesAtOnceAndStartsInItsFirstFrame) {
    CallLog log;
    TestWorld world;
    GameObject& go = world->CreateObject("a");
    go.AddComponent<Probe>(log, "a");
    EXPECT_THAT(log.Take(), ElementsAre("a.Awake", "a.OnEnable"));

    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.Start", "a.Update"));
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.Update"));

    go.SetActive(false);
    EXPECT_THAT(log.Take(), ElementsAre("a.OnDisable"));
    world.Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    go.SetActive(true);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.OnEnable", "a.Update"));

    // An enabled component is always disabled before it is destroyed, so cleanup written in
    // OnDisable runs on this path too.
    world->DestroyImmediate(go);
    EXPECT_THAT(log.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST(CallbackOrder, AnObjectCreatedInactiveHearsNothingUntilItIsActivated) {
    CallLog log;
    TestWorld world;
    GameObject& go = world->CreateObject("a");
    go.SetActive(false);
    go.AddComponent<Probe>(log, "a");
    world.Step(3);
    EXPECT_THAT(log.Take(), IsEmpty());
    // Being created active does not count as an activation, even though the object was active
    // until SetActive(false). Only the two SetActive(true) calls below bring the count to 2.
    EXPECT_EQ(go.ActivationCount(), 0u);

    go.SetActive(true);
    EXPECT_THAT(log.Take(), ElementsAre("a.Awake", "a.OnEnable"));
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.Start", "a.Update"));

    // A second activation enables again, but Awake and Start happen once in a lifetime.
    go.SetActive(false);
    // Off and on again with no frame between them is not merged into nothing: both callbacks run
    // inside their calls, ahead of the Update from the Step.
    go.SetActive(true);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.OnDisable", "a.OnEnable", "a.Update"));
    EXPECT_EQ(go.ActivationCount(), 2u);
}

TEST(CallbackOrder, AnActiveChildOfAnInactiveParentWakesWhenTheParentIsActivated) {
    CallLog log;
    TestWorld world;
    GameObject& parent = world->CreateObject("parent");
    // The parent goes off before the child exists, so the child is never active in the hierarchy
    // although its own flag stays true. The sleeper differs in having its own flag off as well,
    // which must keep it silent when the parent wakes.
    parent.SetActive(false);
    parent.AddComponent<Probe>(log, "parent");
    GameObject& child = world->CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(log, "child");
    GameObject& sleeper = world->CreateObject("sleeper", &parent.transform());
    sleeper.SetActive(false);
    sleeper.AddComponent<Probe>(log, "sleeper");
    world.Step();
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    // Activation finishes one object, Awake then OnEnable, before it goes down to the next.
    // Compare the scene build further down, where all Awakes come before the first OnEnable.
    EXPECT_THAT(log.Take(),
                ElementsAre("parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"));
    world.Step();
    // Starts are a pass of their own: the child has started before the parent's first Update, so
    // an Update may rely on what both Starts set up.
    EXPECT_THAT(log.Take(),
                ElementsAre("parent.Start", "child.Start", "parent.Update", "child.Update"));

    parent.SetActive(false);
    EXPECT_THAT(log.Take(), ElementsAre("parent.OnDisable", "child.OnDisable"));
}

TEST(CallbackOrder, AComponentAddedDuringAFrameWakesAtOnceAndStartsInTheNextFrame) {
    CallLog log;
    TestWorld world;
    GameObject& host = world->CreateObject("host");
    auto& adder = host.AddComponent<Probe>(log, "adder");
    // Adds the second probe from inside a running Update, while the world is going through its
    // components. The new one must wake immediately yet stay out of the pass in progress.
    adder.onUpdate = [&](Probe& self) {
        self.gameObject().AddComponent<Probe>(log, "added");
        // Makes the hook run once; otherwise another probe would be added on each later frame.
        self.onUpdate = nullptr;
    };
    log.Take();

    world.Step();
    EXPECT_THAT(log.Take(),
                ElementsAre("adder.Start", "adder.Update", "added.Awake", "added.OnEnable"));
    world.Step();
    // The added component's Start comes even before the Update of the older one, because pending
    // Starts run ahead of the frame's updates.
    EXPECT_THAT(log.Take(), ElementsAre("added.Start", "adder.Update", "added.Update"));
}

TEST(CallbackOrder, ADisabledComponentWakesButIsNeitherEnabledNorStartedUntilItIsEnabled) {
    CallLog log;
    TestWorld world;
    GameObject& go = world->CreateObject("a");
    go.SetActive(false);
    auto& probe = go.AddComponent<Probe>(log, "a");
    // Disabled while the object is still off, so the activation below finds a component that may
    // wake but not be enabled. Two frames then pass without a Start, which shows that Start hangs
    // on being enabled and not on Awake.
    probe.SetEnabled(false);
    go.SetActive(true);
    world.Step(2);
    EXPECT_THAT(log.Take(), ElementsAre("a.Awake"));

    probe.SetEnabled(true);
    EXPECT_THAT(log.Take(), ElementsAre("a.OnEnable"));
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.Start", "a.Update"));
    probe.SetEnabled(false);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("a.OnDisable"));
}

// Created as late (10), plain1, early (-5), plain2, so creation order alone would give a different
// result. Lower numbers run first, a plain Probe falls between -5 and 10, and the two plain ones
// keep their creation order. The whole Start pass is sorted this way, then the whole Update pass.
TEST(CallbackOrder, StartAndUpdateFollowTheExecutionOrderOfTypesThenCreationOrder) {
    CallLog log;
    TestWorld world;
    world->CreateObject("late").AddComponent<OrderedProbe<10>>(log, "late");
    world->CreateObject("plain1").AddComponent<Probe>(log, "plain1");
    world->CreateObject("early").AddComponent<OrderedProbe<-5>>(log, "early");
    world->CreateObject("plain2").AddComponent<Probe>(log, "plain2");
    log.Take();

    world.Step();
    EXPECT_THAT(log.Take(),
                ElementsAre("early.Start", "plain1.Start", "plain2.Start", "late.Start",
                            "early.Update", "plain1.Update", "plain2.Update", "late.Update"));

    // A component of a lower order added later still updates first.
    world->CreateObject("earliest").AddComponent<OrderedProbe<-100>>(log, "earliest");
    log.Take();
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("earliest.Start", "earliest.Update", "early.Update",
                                        "plain1.Update", "plain2.Update", "late.Update"));
}

TEST(CallbackOrder, ASceneBuildWakesItsObjectsOnlyOnceTheBuildIsCompleteByExecutionOrder) {
    CallLog log;
    TestWorld world;
    world->Scenes().SetDataFolder(world.DataFolder());
    // The flow object is created first but has order 10, and the player has -10, so the expected
    // sequence can only come from sorting. The line "built" is logged last in the builder to prove
    // that no callback ran before it finished.
    world->Scenes().Register("CoreTest.CallbackOrder", [&log](World& w) {
        w.CreateObject("flow").AddComponent<OrderedProbe<10>>(log, "flow");
        GameObject& player = w.CreateObject("player");
        player.AddComponent<OrderedProbe<-10>>(log, "player");
        w.CreateObject("body", &player.transform()).AddComponent<Probe>(log, "body");
        GameObject& spare = w.CreateObject("template");
        spare.AddComponent<Probe>(log, "template");
        // Switched off after its component was added. Outside a build that component would already
        // have woken; here it must not appear in the log at all.
        spare.SetActive(false);
        log.Add("built");
    });
    std::string error;
    ASSERT_TRUE(world->Scenes().LoadNow("CoreTest.CallbackOrder", error)) << error;
    // Two full passes over the new components, all Awakes and then all OnEnables, each by
    // execution order. An OnEnable in a scene can therefore count on every active object of the
    // build having had its Awake.
    EXPECT_THAT(log.Take(), ElementsAre("built", "player.Awake", "body.Awake", "flow.Awake",
                                        "player.OnEnable", "body.OnEnable", "flow.OnEnable"));
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("player.Start", "body.Start", "flow.Start", "player.Update",
                                        "body.Update", "flow.Update"));
}

// OnDestroy is paired with Awake: a component that never woke gets neither OnDisable nor
// OnDestroy. Both routes are covered, the immediate one for the child and the deferred one,
// carried out during the Step, for the lone object.
TEST(CallbackOrder, DestroyingAnObjectThatNeverWokeCallsNothing) {
    CallLog log;
    TestWorld world;
    GameObject& parent = world->CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world->CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(log, "child");
    GameObject& lone = world->CreateObject("lone");
    lone.SetActive(false);
    lone.AddComponent<Probe>(log, "lone");

    world->DestroyImmediate(child);
    world->Destroy(lone);
    world.Step();
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST(CallbackOrder, AnObjectSwitchedOffInsideOneComponentsOnEnableWakesNoFurtherComponent) {
    struct Case {
        const char* name;
        void (*action)(Probe&);
    };
    const Case cases[] = {
        {"deactivated", [](Probe& p) { p.gameObject().SetActive(false); }},
        {"destroyed", [](Probe& p) { p.gameObject().world().DestroyImmediate(p.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog log;
        TestWorld world;
        GameObject& go = world->CreateObject("a");
        go.SetActive(false);
        // The action runs inside the first component's OnEnable, while the activation still has
        // the second component ahead of it. The activation has to notice that the object went off
        // or was destroyed, and stop there.
        go.AddComponent<Probe>(log, "first").onEnable = c.action;
        go.AddComponent<Probe>(log, "second");
        go.SetActive(true);
        world.Step();
        std::vector<std::string> lines = log.Take();
        // Guards the begin() + 3 below. Only the first three lines are compared, since the two
        // cases may differ in what follows; the loop then checks that none of the lines belongs to
        // the second component.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 3),
                    ElementsAre("first.Awake", "first.OnEnable", "first.OnDisable"));
        for (const std::string& line : lines) {
            EXPECT_THAT(line, ::testing::Not(::testing::StartsWith("second."))) << line;
        }
    }
}

TEST(CallbackOrder, ReparentingWakesOrSendsToSleepAsActiveInTheHierarchyChanges) {
    CallLog log;
    TestWorld world;
    GameObject& off = world->CreateObject("off");
    off.SetActive(false);
    GameObject& on = world->CreateObject("on");
    GameObject& child = world->CreateObject("child", &off.transform());
    child.AddComponent<Probe>(log, "child");
    world.Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    // The child's own flag is never touched in this test. Only its ancestors change, and SetParent
    // itself must send the callbacks that follow from that.
    child.transform().SetParent(&on.transform());
    EXPECT_THAT(log.Take(), ElementsAre("child.Awake", "child.OnEnable"));
    child.transform().SetParent(&off.transform());
    EXPECT_THAT(log.Take(), ElementsAre("child.OnDisable"));
    world.Step();
    EXPECT_THAT(log.Take(), IsEmpty());  // never active in a frame: not started yet
    // With no parent the child is a root, and its own flag alone decides, so it is enabled again.
    // The Start still owed from its short first activation comes now, once.
    child.transform().SetParent(nullptr);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("child.OnEnable", "child.Start", "child.Update"));
}

TEST(CallbackOrder, AComponentAddedToAnInactiveObjectWaitsForItsActivation) {
    CallLog log;
    TestWorld world;
    GameObject& go = world->CreateObject("a");
    go.AddComponent<Probe>(log, "first");
    world.Step();
    go.SetActive(false);
    go.AddComponent<Probe>(log, "second");
    log.Take();
    go.SetActive(true);
    world.Step();
    // The first component had woken and started before, so it only hears OnEnable, while the
    // second goes through its whole beginning in the same activation and frame.
    EXPECT_THAT(log.Take(), ElementsAre("first.OnEnable", "second.Awake", "second.OnEnable",
                                        "second.Start", "first.Update", "second.Update"));
}

TEST(CallbackOrder, AnOnEnableThatSwitchesItsObjectOffAndOnAgainWakesEveryComponentOnce) {
    CallLog log;
    TestWorld world;
    GameObject& go = world->CreateObject("a");
    go.SetActive(false);
    auto& first = go.AddComponent<Probe>(log, "first");
    go.AddComponent<Probe>(log, "second");
    // Nests an activation inside another. The inner SetActive(true) enables the first component
    // again and wakes the second; when control returns to the outer activation, it must not wake
    // the second a second time.
    first.onEnable = [](Probe& self) {
        // Cleared before the switching, because the inner activation calls OnEnable again and
        // would otherwise recurse without end.
        self.onEnable = nullptr;
        self.gameObject().SetActive(false);
        self.gameObject().SetActive(true);
    };
    go.SetActive(true);
    EXPECT_THAT(log.Take(), ElementsAre("first.Awake", "first.OnEnable", "first.OnDisable",
                                        "first.OnEnable", "second.Awake", "second.OnEnable"));
}

TEST(CallbackOrder, ADestroyedObjectGetsNoCallbacksFromComponentsAddedLater) {
    CallLog log;
    TestWorld world;
    GameObject& go = world->CreateObject("a");
    // Adds a component while its object is being destroyed. The late probe must log nothing,
    // neither an Awake now nor a Start in the Step that follows.
    go.AddComponent<Probe>(log, "first").onDestroy = [&log](Probe& self) {
        self.gameObject().AddComponent<Probe>(log, "late");
    };
    log.Take();
    world->DestroyImmediate(go);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("first.OnDisable", "first.OnDestroy"));
}

TEST(CallbackOrder, ComponentsEnabledByAStartStartInThisFrameWhenLaterInOrderElseInTheNext) {
    CallLog log;
    TestWorld world;
    GameObject& early = world->CreateObject("early");
    early.SetActive(false);
    early.AddComponent<Probe>(log, "early");
    GameObject& starter = world->CreateObject("starter");
    GameObject& late = world->CreateObject("late");
    late.SetActive(false);
    // Both objects are activated from inside the Start pass. The early one stands before the
    // starter in that pass, so its turn has gone and it gets Start and its first Update in the
    // next frame; the late one is still ahead and gets both in this frame.
    starter.AddComponent<Probe>(log, "starter").onStart = [&](Probe&) {
        early.SetActive(true);
        late.SetActive(true);
    };
    late.AddComponent<Probe>(log, "late");
    log.Take();

    world.Step();
    EXPECT_THAT(log.Take(),
                ElementsAre("starter.Start", "early.Awake", "early.OnEnable", "late.Awake",
                            "late.OnEnable", "late.Start", "starter.Update", "late.Update"));
    world.Step();
    EXPECT_THAT(log.Take(),
                ElementsAre("early.Start", "early.Update", "starter.Update", "late.Update"));

    // Many quiet frames later, an activation still brings its Start in the next frame.
    world.Step(5);
    GameObject& pooled = world->CreateObject("pooled");
    pooled.SetActive(false);
    auto& probe = pooled.AddComponent<Probe>(log, "pooled");
    // Wakes disabled and then sits through three frames, so its Start is owed long after its
    // Awake. Enabling it must still queue that Start, even though the frames before had none to
    // run.
    probe.SetEnabled(false);
    pooled.SetActive(true);
    world.Step(3);
    log.Take();
    probe.SetEnabled(true);
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("pooled.OnEnable", "pooled.Start", "early.Update",
                                        "starter.Update", "late.Update", "pooled.Update"));
}

}  // namespace
}  // namespace engine
