// Trigger contacts and ray casts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using probe::CallLog;
using probe::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using testing_support::TestWorld;

// Steps small worlds of boxes and spheres and compares the trigger messages their probes log with
// the expected ones, then casts rays and checks what they hit and how far off. The contact tests
// place objects, step the world so that overlaps are looked for, and read the log; a changed
// position, shape or flag shows up in the log only after the next step. Reading takes the lines
// out, so each expectation covers the steps since the previous read. The ray tests query the
// physics service of the world directly, without a step in between.
enum class Kind { Box, Sphere };

// Holds one log and one world for the contact tests. Tests that loop over a table build a fresh
// log and world for each case instead, so that no overlap or message carries over from the case
// before.
class Contacts : public ::testing::Test {
protected:
    // An object with a probe and one unit volume (box of size 1, or sphere of radius 0.5).
    GameObject& Volume(const char* name, Kind kind, bool trigger, glm::vec3 at) {
        GameObject& go = world->CreateObject(name);
        go.transform().SetLocalPosition(at);
        go.AddComponent<Probe>(log, name);
        // The two component types are siblings, so the conditional needs one branch cast to the
        // base reference; the other then converts to it and c refers to the component itself.
        Collider& c = kind == Kind::Box ? static_cast<Collider&>(go.AddComponent<BoxCollider>())
                                        : go.AddComponent<SphereCollider>();
        c.isTrigger = trigger;
        return go;
    }
    // Only the contact lines.
    std::vector<std::string> Heard() {
        // Takes the lines out of the log, so a second call without a step in between finds none.
        // Other probe messages taken with them are dropped.
        std::vector<std::string> out;
        for (std::string& line : log.Take()) {
            if (line.find("OnTriggerEnter") != std::string::npos) {
                out.push_back(std::move(line));
            }
        }
        return out;
    }

    // Declared before world, so it is destroyed after it: the probes inside the world keep writing
    // here for as long as they exist.
    CallLog log;
    TestWorld world;
};

TEST_F(Contacts, AnOverlapStartIsHeardOnceByBothSidesAndAgainOnlyAfterSeparating) {
    struct Case {
        const char* name;
        Kind a, b;
        bool triggerA, triggerB;
        bool heard;
    };
    // At least one side has to be a trigger for a message; the last row has two solids and expects
    // silence. Two triggers still give one message per side, not two.
    const Case cases[] = {
        {"box trigger, box solid", Kind::Box, Kind::Box, true, false, true},
        {"solid box, sphere trigger", Kind::Box, Kind::Sphere, false, true, true},
        {"sphere trigger, sphere trigger", Kind::Sphere, Kind::Sphere, true, true, true},
        {"box trigger, box trigger", Kind::Box, Kind::Box, true, true, true},
        {"solid box, solid sphere", Kind::Box, Kind::Sphere, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog lines;
        TestWorld w;
        GameObject& a = w->CreateObject("a");
        a.AddComponent<Probe>(lines, "a");
        GameObject& b = w->CreateObject("b");
        b.AddComponent<Probe>(lines, "b");
        b.transform().SetLocalPosition({0, 0, 5});
        for (auto [go, kind, trigger] : {std::tuple{&a, c.a, c.triggerA}, {&b, c.b, c.triggerB}}) {
            Collider& col = kind == Kind::Box
                                ? static_cast<Collider&>(go->AddComponent<BoxCollider>())
                                : go->AddComponent<SphereCollider>();
            col.isTrigger = trigger;
        }
        // Unlike the fixture's helper this matches any name beginning with OnTrigger, so a message
        // of another trigger kind would break the exact lists and counts below.
        auto heard = [&] {
            std::vector<std::string> out;
            for (const std::string& line : lines.Take()) {
                if (line.find("OnTrigger") != std::string::npos) {
                    out.push_back(line);
                }
            }
            return out;
        };
        w.Step();
        EXPECT_THAT(heard(), IsEmpty());
        // Both shapes reach 0.5 from their centre along z, so a pair touches below a distance of
        // 1: 0.9, 0.5 and 0.8 overlap, 5 and 1.2 do not.
        b.transform().SetLocalPosition({0, 0, 0.9f});  // overlapping now
        w.Step();
        if (c.heard) {
            EXPECT_THAT(heard(), ElementsAre("a.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"));
        } else {
            EXPECT_THAT(heard(), IsEmpty());
        }
        b.transform().SetLocalPosition({0, 0, 0.5f});  // still overlapping
        w.Step(3);
        EXPECT_THAT(heard(), IsEmpty());
        // The log is not read after this step, so the count of two below covers the separation as
        // well: parting adds no line, and coming together again adds one for each side.
        b.transform().SetLocalPosition({0, 0, 1.2f});  // apart
        w.Step();
        b.transform().SetLocalPosition({0, 0, 0.8f});  // together again
        w.Step();
        EXPECT_EQ(heard().size(), c.heard ? 2u : 0u);
    }
}

// Taking part needs an active object, active parents and an enabled collider. Losing one of these
// ends the overlap, so getting it back counts as a fresh start although nothing has moved.
TEST_F(Contacts, InactiveObjectsAndDisabledVolumesTakeNoPartAndRejoinAsANewOverlap) {
    GameObject& a = Volume("a", Kind::Box, true, {0, 0, 0});
    GameObject& b = Volume("b", Kind::Sphere, false, {0, 0, 0.5f});
    b.SetActive(false);
    world.Step(2);
    EXPECT_THAT(Heard(), IsEmpty());
    b.SetActive(true);
    world.Step();
    EXPECT_THAT(Heard(), ElementsAre("a.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"));

    a.GetComponent<BoxCollider>()->SetEnabled(false);
    // This step runs while the volume is off, which is what makes the overlap end; the expectation
    // below then sees one new pair of messages.
    world.Step();
    a.GetComponent<BoxCollider>()->SetEnabled(true);
    world.Step();
    EXPECT_THAT(Heard(), ElementsAre("a.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"));

    // A parent switched off takes its children's volumes out too.
    GameObject& holder = world->CreateObject("holder");
    b.transform().SetParent(&holder.transform());
    holder.SetActive(false);
    world.Step();
    EXPECT_THAT(Heard(), IsEmpty());
    // The holder has no collider and b is inactive through it, so a's box is the only volume left
    // to count.
    EXPECT_EQ(engine::Physics::Of(*world).VolumeCount(), 1u);
}

TEST_F(Contacts, AVolumeFollowsAMovingParentAndItsOwnShapeBetweenChecks) {
    GameObject& rail = world->CreateObject("rail");
    GameObject& rider = Volume("rider", Kind::Box, true, {0, 0, 0});
    rider.transform().SetParent(&rail.transform(), false);
    GameObject& post = Volume("post", Kind::Sphere, false, {0, 0, 5});
    world.Step(2);
    EXPECT_THAT(Heard(), IsEmpty());

    // Only the parent moves: the child's volume goes with it.
    rail.transform().SetLocalPosition({0, 0, 4.5f});
    world.Step();
    EXPECT_THAT(Heard(), ElementsAre("rider.OnTriggerEnter(post)", "post.OnTriggerEnter(rider)"));

    // Nothing moves, but the shapes change: a smaller sphere leaves, a longer box meets it
    // again.
    post.GetComponent<SphereCollider>()->radius = 0.01f;
    world.Step();
    EXPECT_THAT(Heard(), IsEmpty());
    // Back at z 2 the box ends at 2.5, well short of the sphere at 5. Stretched to length 7 it
    // spans -1.5 to 5.5 and meets it without either object moving.
    rail.transform().SetLocalPosition({0, 0, 2.0f});
    world.Step();
    rider.GetComponent<BoxCollider>()->size = {1, 1, 7};
    world.Step();
    EXPECT_THAT(Heard(), ElementsAre("rider.OnTriggerEnter(post)", "post.OnTriggerEnter(rider)"));

    // Two solid volumes that stand together meet as soon as one becomes a trigger.
    Volume("wall", Kind::Box, false, {3, 0, 0});
    GameObject& door = Volume("door", Kind::Box, false, {3, 0, 0.5f});
    // The boxes overlap by half their depth for two steps, but neither is a trigger. Their meeting
    // must still be reported later, when the flag changes, even though the overlap itself is old.
    world.Step(2);
    EXPECT_THAT(Heard(), IsEmpty());
    door.GetComponent<BoxCollider>()->isTrigger = true;
    world.Step();
    EXPECT_THAT(Heard(), ElementsAre("wall.OnTriggerEnter(door)", "door.OnTriggerEnter(wall)"));

    // A ray meets the box where it is now.
    RaycastHit hit;
    // Rays pass through triggers, so the box has to be solid to be hit. At z 5.2 the ray misses
    // the tiny sphere at z 5 but meets the box, whose top is at y 0.5: 5 - 0.5 = 4.5.
    rider.GetComponent<BoxCollider>()->isTrigger = false;
    ASSERT_TRUE(Physics::Of(*world).Raycast({0, 5, 5.2f}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(&hit.transform(), &rider.transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

// Messages go to the enabled components on the object that owns the collider. Here that is both
// enabled probes of a, in the order they were added, and the one on b; the disabled third probe
// and the parent's probe stay silent.
TEST_F(Contacts, EveryComponentOfTheTwoOwnersHearsButTheirParentsDoNot) {
    GameObject& parent = world->CreateObject("parent");
    parent.AddComponent<Probe>(log, "parent");
    // The parent owns a volume of its own, but 50 units up, so a message on its probe could only
    // have come from its child's contact.
    parent.AddComponent<BoxCollider>().center = {0, 50, 0};  // far away from everything
    GameObject& a = Volume("a", Kind::Box, true, {0, 0, 0});
    a.transform().SetParent(&parent.transform());
    a.AddComponent<Probe>(log, "a2");
    auto& off = a.AddComponent<Probe>(log, "a3");
    off.SetEnabled(false);
    Volume("b", Kind::Box, false, {0.5f, 0, 0});
    world.Step();
    EXPECT_THAT(Heard(),
                ElementsAre("a.OnTriggerEnter(b)", "a2.OnTriggerEnter(b)", "b.OnTriggerEnter(a)"));
}

// Box and sphere share a centre and are both triggers, so they would qualify as a pair in every
// respect but their common owner.
TEST_F(Contacts, TwoVolumesOfOneObjectNeverTouchEachOther) {
    GameObject& a = Volume("a", Kind::Box, true, {0, 0, 0});
    a.AddComponent<SphereCollider>().isTrigger = true;
    world.Step();
    EXPECT_THAT(Heard(), IsEmpty());
}

// The boxes of b and c are 1.1 apart and do not meet each other, so only a has contacts. Since a
// is told first in each pair, what it does to the other object decides whether that object's own
// call still happens.
TEST_F(Contacts, ACallbackThatSwitchesTheOtherSideOffSpareItTheCall) {
    GameObject& a = Volume("a", Kind::Box, true, {0, 0, 0});
    GameObject& b = Volume("b", Kind::Box, true, {0.5f, 0, 0});
    GameObject& c = Volume("c", Kind::Box, true, {-0.6f, 0, 0});
    a.GetComponent<Probe>()->onTrigger = [&](Probe&, Collider& other) {
        if (&other.gameObject() == &b) {
            world->DestroyImmediate(b);
        }
        if (&other.gameObject() == &c) {
            c.SetActive(false);
        }
    };
    world.Step();
    EXPECT_THAT(Heard(), ElementsAre("a.OnTriggerEnter(b)", "a.OnTriggerEnter(c)"));
    // Has no expectation of its own: it runs another check after one object was destroyed and
    // another switched off in the middle of the last one.
    world.Step();
}

// The numbers separate a true oriented shape from a rough one. Turned by 45 degrees, the box has a
// corner at 0.707 on x, past the ball's centre at 0.62. Its side faces the diagonal at 0.5, while
// the ball at (0.45, 0.45) is 0.636 away, leaving a gap of 0.136 against a radius of 0.1.
TEST_F(Contacts, RotationAndScaleShapeTheVolumes) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec3 spherePosition;
        bool touching;
    };
    // A box of size 1 at the origin and a sphere of radius 0.1.
    const Case cases[] = {
        {"corner region, axis aligned", {0, 0, 0}, {1, 1, 1}, {0.62f, 0, 0.62f}, false},
        {"turned 45 degrees its corner reaches out", {0, 45, 0}, {1, 1, 1}, {0.62f, 0, 0}, true},
        {"turned 45 degrees its side draws in", {0, 45, 0}, {1, 1, 1}, {0.45f, 0, 0.45f}, false},
        {"stretched along x", {0, 0, 0}, {3, 1, 1}, {1.45f, 0, 0}, true},
        {"stretched along x, not along z", {0, 0, 0}, {3, 1, 1}, {0, 0, 1.45f}, false},
        {"stretched then turned to z", {0, 90, 0}, {3, 1, 1}, {0, 0, 1.45f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog lines;
        TestWorld w;
        GameObject& box = w->CreateObject("box");
        box.AddComponent<Probe>(lines, "box");
        box.AddComponent<BoxCollider>().isTrigger = true;
        box.transform().SetLocalEulerAngles(c.euler);
        // Scaling by 3 moves the box's end from 0.5 to 1.5, just past the ball's centre at 1.45.
        // The scale acts along the box's own x before the turn, so 90 degrees about y carries the
        // long side to z.
        box.transform().SetLocalScale(c.scale);
        GameObject& ball = w->CreateObject("ball");
        ball.AddComponent<SphereCollider>().radius = 0.1f;
        ball.transform().SetLocalPosition(c.spherePosition);
        w.Step();
        std::vector<std::string> heard = lines.Take();
        // Only the box has a probe, and counting its exact line ignores whatever else the probe
        // logged.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "box.OnTriggerEnter(ball)"),
                  c.touching ? 1 : 0);
    }
}

// A sphere stays round under uneven scale and takes the largest factor, here 4 from the parent.
// The box spans y 1.7 to 2.7, so a radius of 2 reaches it while the unscaled 0.5 would not.
TEST_F(Contacts, ASphereGrowsWithTheLargestScaleOfItsChain) {
    GameObject& parent = world->CreateObject("parent");
    parent.transform().SetLocalScale({1, 4, 1});
    GameObject& ball = Volume("ball", Kind::Sphere, true, {0, 0, 0});
    ball.transform().SetParent(&parent.transform(), false);
    Volume("box", Kind::Box, false, {0, 2.2f, 0});  // 0.5 radius * 4 reaches y 2
    world.Step();
    EXPECT_THAT(Heard(),
                UnorderedElementsAre("ball.OnTriggerEnter(box)", "box.OnTriggerEnter(ball)"));
}

class Rays : public ::testing::Test {
protected:
    // Places a box of size 1, solid unless asked otherwise, so its top face lies 0.5 above the
    // given position.
    GameObject& Solid(const char* name, glm::vec3 at, bool trigger = false) {
        GameObject& go = world->CreateObject(name);
        go.transform().SetLocalPosition(at);
        go.AddComponent<BoxCollider>().isTrigger = trigger;
        return go;
    }
    TestWorld world;
};

// Going down from the origin, the ray passes the inactive box and the trigger before the solid top
// faces at 2.5 (near), 4.0 (ball) and 5.5 (far). The farthest is created first, so taking the
// first hit found would fail.
TEST_F(Rays, FindTheNearestSolidVolumeWithinReach) {
    Solid("far", {0, -6, 0});
    GameObject& near = Solid("near", {0, -3, 0});
    Solid("trigger", {0, -1.5f, 0}, true);
    GameObject& off = Solid("off", {0, -1, 0});
    off.SetActive(false);
    GameObject& ball = world->CreateObject("ball");
    ball.transform().SetLocalPosition({0, -4.5f, 0});
    ball.AddComponent<SphereCollider>();

    Physics& physics = engine::Physics::Of(*world);
    RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: 2.5, not 1.25. The
    // reach of 10 is measured the same way.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, -2, 0}, 10.0f, hit));  // any length of direction
    EXPECT_EQ(&hit.collider->gameObject(), &near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, -2.5f, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(&hit.transform(), &near.transform());

    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, -1, 0}, 2.4f, hit));   // not far enough
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}, 100.0f, hit));  // wrong way
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit));  // no direction

    // The last argument names an object to leave out, so the ray goes on through near to the ball,
    // whose top is at -4.5 + 0.5 = -4.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, -1, 0}, 10.0f, hit, &near));
    EXPECT_EQ(hit.collider->gameObject().name, "ball");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

// After scale and turn the plank spans z -5 to 5, x -0.5 to 0.5 and y -1.1 to -0.9. Hence the ray
// at z 4 hits after 0.9, and the one at x 4 misses.
TEST_F(Rays, FollowTheVolumesPlacementRotationAndScale) {
    GameObject& plank = Solid("plank", {0, -1, 0});
    plank.transform().SetLocalScale({10, 0.2f, 1});
    plank.transform().SetLocalEulerAngles({0, 90, 0});  // long along z now
    RaycastHit hit;
    Physics& physics = engine::Physics::Of(*world);
    EXPECT_TRUE(physics.Raycast({0, 0, 4}, {0, -1, 0}, 2.0f, hit));
    EXPECT_NEAR(hit.distance, 0.9f, 1e-5f);
    EXPECT_FALSE(physics.Raycast({4, 0, 0}, {0, -1, 0}, 2.0f, hit));
    // A ray starting inside a volume hits it at once.
    EXPECT_TRUE(physics.Raycast({0, -1, 0}, {0, -1, 0}, 2.0f, hit));
    EXPECT_EQ(hit.distance, 0.0f);
}

}  // namespace
}  // namespace engine
