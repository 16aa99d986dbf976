// Placement: Euler angles, world and local values, re-parenting, and active in the hierarchy.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <random>
#include <utility>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

// Compares component by component, so a failure names the axis that is off. The default tolerance
// of 1e-4 leaves room for the float rounding of a few chained rotations.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angle of the turn from a to b, in degrees; in double precision, since acos of a float
// dot product cannot resolve less than about 0.04 degrees. q and -q are the same rotation.
double DegreesBetween(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the factor 2 below. Taking abs folds q and -q together: a dot of -1 gives 0 degrees rather
    // than 360.
    double d = std::abs(glm::dot(glm::normalize(glm::dquat(a)), glm::normalize(glm::dquat(b))));
    // Rounding can lift the dot of two equal rotations just above 1, where acos gives NaN. The min
    // prevents that. It matters for the callers that keep a running maximum, because
    // std::max(worst, NaN) returns worst and the bad reading would vanish.
    return glm::degrees(2.0 * std::acos(std::min(1.0, d)));
}

void ExpectSameRotation(glm::quat a, glm::quat b, double degrees = 0.01) {
    EXPECT_LT(DegreesBetween(a, b), degrees);
}

TEST(Transform, EulerAnglesTurnAboutZThenXThenY) {
    // Each single angle turns about its own axis the right-handed way.
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Right-handed about x takes y to z and z to -y, so +z ends on -y: a positive pitch tips the
    // forward axis down.
    ExpectNear(Transform::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(Transform::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Combined: z first, then x, then y. x (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0).
    ExpectNear(Transform::EulerToQuat({90, 90, 90}) * glm::vec3(1, 0, 0), {1, 0, 0});
    // The rightmost factor acts first, so this product turns by z 10, then x 20, then y 30. The
    // Euler vector lists the same angles as x, y, z, that is {20, 30, 10}. Three different angles
    // make a swapped axis or order show up.
    glm::quat byHand = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) *
                       glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
    ExpectSameRotation(Transform::EulerToQuat({20, 30, 10}), byHand);
}

TEST(Transform, EulerAnglesComeBackFromTheirQuaternionInZeroTo360) {
    // Negative angles and angles past 180 must be brought into range. At a pitch of 90, 270 or
    // -90, yaw and roll turn about the same axis, so many triples describe one rotation.
    const glm::vec3 cases[] = {{0, 0, 0},    {10, 20, 30},   {-10, 200, 45},
                               {89, 10, 20}, {90, 30, 0},    {270, 15, 0},
                               {-90, 0, 40}, {45, 359, 181}, {30, -45, 60}};
    for (glm::vec3 degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << " " << degrees.y << " " << degrees.z);
        glm::quat q = Transform::EulerToQuat(degrees);
        glm::vec3 back = Transform::QuatToEuler(q);
        for (int i = 0; i < 3; ++i) {
            // The range is half open: a full turn has to read as 0, and a tiny negative angle must
            // not be rounded up to 360 when it is wrapped.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations instead of angles, since another triple may stand for the same turn.
        // For example {100, 0, 0} and {80, 180, 180} are one rotation.
        ExpectSameRotation(Transform::EulerToQuat(back), q);
    }
    // The fixed seed makes a failing run repeatable. Angles reach a full turn in both directions,
    // so wrapping is exercised as well as the conversion itself.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    double worst = 0.0;
    for (int i = 0; i < 500; ++i) {
        glm::vec3 degrees(angle(random), angle(random), angle(random));
        glm::quat q = Transform::EulerToQuat(degrees);
        worst =
            std::max(worst, DegreesBetween(Transform::EulerToQuat(Transform::QuatToEuler(q)), q));
    }
    // Close to straight up or down, where yaw and roll nearly share an axis.
    for (float pitch = 88.0f; pitch <= 92.0f; pitch += 0.01f) {
        // The pitch passes through about 400 values around 90 while yaw and roll stay fixed. This
        // is where a conversion based on asin or atan2 loses precision, so small errors would show
        // here first.
        glm::quat q = Transform::EulerToQuat({pitch, 17.0f, 41.0f});
        worst =
            std::max(worst, DegreesBetween(Transform::EulerToQuat(Transform::QuatToEuler(q)), q));
    }
    // One check serves both loops, so a failure reports the largest error found instead of
    // hundreds of lines.
    EXPECT_LT(worst, 0.01);
    // Plain angles in range read back as given.
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

// The parent has an offset, a turn and a scale together, so a world value built in the wrong order
// (scale, then turn, then move) gives a different number.
TEST(Transform, WorldValuesComposeThroughTheParentChain) {
    TestWorld world;
    GameObject& parent = world->CreateObject("parent");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world->CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    child.transform().SetLocalEulerAngles({0, 90, 0});

    // Local +z turned 90 degrees about y is +x, twice as long.
    ExpectNear(child.transform().Position(), {3, 2, 3});
    // Two quarter turns about y add up to 180 degrees, which sends the child's forward from +z to
    // -z.
    ExpectNear(child.transform().EulerAngles(), {0, 180, 0}, 1e-3f);
    ExpectNear(child.transform().Forward(), {0, 0, -1});
    ExpectNear(child.transform().LossyScale(), {2, 2, 2});
    ExpectNear(parent.transform().TransformPoint({0, 0, 1}), {3, 2, 3});
    // The inverse undoes the steps in reverse: (3,2,3) less the offset is (2,0,0), turned back it
    // is (0,0,2), and halved it is (0,0,1).
    ExpectNear(parent.transform().InverseTransformPoint({3, 2, 3}), {0, 0, 1});

    // A world position is stored as a local one. (1,2,5) less the parent's (1,2,3) is (0,0,2),
    // turned back 90 degrees about y it is (-2,0,0), and divided by the scale 2 it is (-1,0,0).
    child.transform().SetPosition({1, 2, 5});
    ExpectNear(child.transform().LocalPosition(), {-1, 0, 0});
    // For no world rotation the local one has to cancel the parent's 90 degrees, hence -90 about
    // y.
    child.transform().SetRotation(Transform::EulerToQuat({0, 0, 0}));
    ExpectSameRotation(child.transform().LocalRotation(), Transform::EulerToQuat({0, -90, 0}));
    // Without a second argument the offset is in world axes, and the parent's scale of 2 does not
    // stretch it: y goes from 2 to 3.
    child.transform().Translate({0, 1, 0});
    ExpectNear(child.transform().Position(), {1, 3, 5});
    child.transform().Translate({0, 0, 1}, false);  // along its own forward: world +z
    ExpectNear(child.transform().Position(), {1, 3, 6});
}

// The parent a is turned and scaled differently per axis, and b is turned and scaled evenly.
// Moving between them therefore changes the local values a great deal while the world placement
// has to stay.
TEST(Transform, ReparentingKeepsTheWorldPlacementWhenAskedAndTheLocalOneOtherwise) {
    TestWorld world;
    GameObject& a = world->CreateObject("a");
    a.transform().SetLocalPosition({5, 0, 0});
    a.transform().SetLocalEulerAngles({0, 0, 90});
    a.transform().SetLocalScale({2, 3, 4});
    GameObject& b = world->CreateObject("b");
    b.transform().SetLocalPosition({-2, 1, 7});
    b.transform().SetLocalEulerAngles({0, 90, 0});
    b.transform().SetLocalScale({0.5f, 0.5f, 0.5f});

    GameObject& moved = world->CreateObject("moved", &a.transform());
    moved.transform().SetLocalPosition({1, 1, 1});
    moved.transform().SetLocalEulerAngles({10, 20, 30});
    // Taken before the move as plain values to compare with later. Here (1,1,1) scales to (2,3,4),
    // turns about z to (-3,2,4) and lands at (2,2,4).
    glm::vec3 position = moved.transform().Position();
    glm::quat rotation = moved.transform().Rotation();

    moved.transform().SetParent(&b.transform(), true);
    // Position and rotation are compared but not scale: a turned child under an uneven scale is
    // sheared, which one scale vector cannot hold, so exact world scale is not expected.
    ExpectNear(moved.transform().Position(), position);
    ExpectSameRotation(moved.transform().Rotation(), rotation);
    EXPECT_EQ(moved.transform().Parent(), &b.transform());
    // Both child lists have to change along with the parent pointer: the new parent gains the
    // child and the old one lets it go.
    EXPECT_EQ(b.transform().ChildCount(), 1);
    EXPECT_EQ(a.transform().ChildCount(), 0);

    // Uniform scales compose exactly; a unit object under a scaled parent keeps its world size.
    GameObject& unit = world->CreateObject("unit");
    unit.transform().SetParent(&b.transform(), true);
    // The world scale 1 under a parent scaled 0.5 needs a local scale of 1 / 0.5 = 2.
    ExpectNear(unit.transform().LocalScale(), {2, 2, 2});
    ExpectNear(unit.transform().LossyScale(), {1, 1, 1});

    glm::vec3 local = moved.transform().LocalPosition();
    // With false the local values stay as they are, and with no parent above they become the world
    // values, so the object jumps to its local position.
    moved.transform().SetParent(nullptr, false);
    ExpectNear(moved.transform().LocalPosition(), local);
    ExpectNear(moved.transform().Position(), local);

    // A round trip through the unevenly scaled parent: the position goes into a's space and back
    // out, and has to come back where it was.
    moved.transform().SetParent(&a.transform(), true);
    moved.transform().SetParent(nullptr, true);
    ExpectNear(moved.transform().Position(), local);
    EXPECT_EQ(moved.transform().Parent(), nullptr);
}

// What the chain gives when multiplied out from the local values, without any kept values.
glm::mat4 ChainMatrix(const Transform& t) {
    // Multiplies from the root down, as (root * middle) * leaf. Float products depend on their
    // grouping, and the tests compare with exact equality, so the kept matrices have to be built
    // in this same grouping.
    return t.Parent() ? ChainMatrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}

TEST(Transform, KeptWorldValuesFollowEveryChangeUpTheChain) {
    TestWorld world;
    // These references are held while further objects are created, so creating an object must not
    // move the transforms of earlier ones.
    Transform& root = world->CreateObject("root").transform();
    Transform& middle = world->CreateObject("middle", &root).transform();
    Transform& leaf = world->CreateObject("leaf", &middle).transform();
    Transform& other = world->CreateObject("other").transform();
    // The offset keeps the leaf away from the middle's origin, so a turn or scale of the middle
    // also shifts the leaf's position.
    leaf.SetLocalPosition({1, 2, 3});
    // Checks the kept matrix against one multiplied out anew, then the two readings derived from
    // it: the fourth column is the world position, and that position maps back to the leaf's own
    // origin.
    const auto expectFresh = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(leaf.LocalToWorldMatrix(), ChainMatrix(leaf));
        ExpectNear(leaf.Position(), glm::vec3(ChainMatrix(leaf)[3]));
        ExpectNear(leaf.InverseTransformPoint(leaf.Position()), glm::vec3(0.0f));
    };
    expectFresh("the first reading");
    uint64_t version = leaf.WorldVersion();
    // Reading the version must not itself count as a change, or code that compares versions would
    // redo its work at each look.
    EXPECT_EQ(leaf.WorldVersion(), version) << "nothing moved";

    // Each change, set as a local value or made by a call, anywhere up the chain, gives new
    // world values and a new version.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the root moved",
         [&] { root.SetLocalPosition(root.LocalPosition() + glm::vec3(5, 0, 0)); }},
        {"the middle turned",
         [&] {
             middle.SetLocalRotation(Transform::EulerToQuat({0, 90, 0}));
         }},
        {"the middle grew",
         [&] {
             middle.SetLocalScale({2, 2, 2});
         }},
        {"the leaf moved",
         [&] {
             // The position is read as a copy, changed and set back; the change takes effect
             // through the setter.
             glm::vec3 at = leaf.LocalPosition();
             at.z = -4.0f;
             leaf.SetLocalPosition(at);
         }},
        {"the root was placed",
         [&] {
             root.SetPosition({0, 7, 0});
         }},
        {"the middle got another parent", [&] { middle.SetParent(&other, false); }},
        {"the new parent turned",
         [&] {
             // This reaches the leaf because the change before it put the middle under this
             // transform. The list depends on its order.
             other.Rotate({0, 0, 45});
         }},
    };
    // The changes build on one another, and each version is compared with the one just before it,
    // so a change that fails to reach the leaf is reported under its own name.
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_NE(leaf.WorldVersion(), version) << what;
        version = leaf.WorldVersion();
        expectFresh(what);
        // The leaf's own rotation stays the identity, so its world rotation is its two ancestors'
        // combined. Going through middle.Parent() makes the check follow the move from root to
        // other.
        ExpectSameRotation(leaf.Rotation(), middle.Parent()->Rotation() * middle.LocalRotation());
        // The leaf keeps scale 1 and the middle's parent has no parent of its own, so the product
        // of two local scales is the full world scale, for example 1 * 2 = 2 once the middle has
        // grown.
        ExpectNear(leaf.LossyScale(), middle.Parent()->LocalScale() * middle.LocalScale());
    }

    // Taken off its parent, the middle is placed by its own values alone.
    middle.SetParent(nullptr, false);
    EXPECT_EQ(middle.LocalToWorldMatrix(), middle.LocalMatrix());
    expectFresh("the middle became a root");
}

TEST(Transform, OnlyWhatAChangeReachesGetsNewWorldValues) {
    TestWorld world;
    Transform& root = world->CreateObject("root").transform();
    Transform& arm = world->CreateObject("arm", &root).transform();
    Transform& hand = world->CreateObject("hand", &arm).transform();
    Transform& leg = world->CreateObject("leg", &root).transform();
    arm.SetLocalPosition({1, 0, 0});
    hand.SetLocalPosition({0, 1, 0});
    leg.SetLocalPosition({0, 0, 1});
    // Reading these versions brings arm and leg up to date, while the hand stays unread. The
    // root's change must get past the arm to the hand whatever state the hand was left in.
    const uint64_t armVersion = arm.WorldVersion();
    const uint64_t legVersion = leg.WorldVersion();
    // The hand has not been read since it was placed: a change above it still reaches it.
    root.SetLocalPosition({10, 0, 0});
    EXPECT_EQ(hand.LocalToWorldMatrix(), ChainMatrix(hand));
    EXPECT_NE(arm.WorldVersion(), armVersion);
    EXPECT_NE(leg.WorldVersion(), legVersion);

    // A change below leaves what is above and beside it alone; an equal value changes nothing.
    const uint64_t rootVersion = root.WorldVersion();
    // Read again because moving the root has just given the leg a new version; the older number
    // would no longer show whether the arm's turn touched it.
    const uint64_t legAfter = leg.WorldVersion();
    const uint64_t handBefore = hand.WorldVersion();
    // The hand sits on the arm's y axis, so this turn leaves its position at (11,1,0). Its
    // orientation changes though, and so must its version.
    arm.SetLocalRotation(Transform::EulerToQuat({0, 30, 0}));
    EXPECT_NE(hand.WorldVersion(), handBefore);
    EXPECT_EQ(root.WorldVersion(), rootVersion);
    EXPECT_EQ(leg.WorldVersion(), legAfter);
    const uint64_t handNow = hand.WorldVersion();
    // Sets back the very values read, on an ancestor, on the root and on the hand itself. None may
    // cause a new version, so code that writes unchanged values in each frame costs no
    // recomputing.
    arm.SetLocalRotation(arm.LocalRotation());
    root.SetLocalScale(root.LocalScale());
    hand.SetLocalPosition(hand.LocalPosition());
    EXPECT_EQ(hand.WorldVersion(), handNow);
    EXPECT_EQ(hand.LocalToWorldMatrix(), ChainMatrix(hand));
}

TEST(Transform, FindRootAndChildOf) {
    TestWorld world;
    GameObject& root = world->CreateObject("root");
    GameObject& mid = world->CreateObject("mid", &root.transform());
    GameObject& leaf = world->CreateObject("leaf", &mid.transform());
    EXPECT_EQ(root.transform().Find("mid"), &mid.transform());
    EXPECT_EQ(root.transform().Find("leaf"), nullptr);  // direct children only
    // Addresses are compared, so this asks for the very same transform and not one with equal
    // values.
    EXPECT_EQ(&leaf.transform().Root(), &root.transform());
    // The relation reaches past the direct parent: the leaf is two levels below the root. It holds
    // in one direction, as the next check shows.
    EXPECT_TRUE(leaf.transform().IsChildOf(root.transform()));
    EXPECT_FALSE(root.transform().IsChildOf(leaf.transform()));
    EXPECT_EQ(&root.transform().GetChild(0), &mid.transform());
}

TEST(ActiveInHierarchy, IsTheOwnFlagAndEveryAncestors) {
    TestWorld world;
    GameObject& root = world->CreateObject("root");
    GameObject& mid = world->CreateObject("mid", &root.transform());
    GameObject& leaf = world->CreateObject("leaf", &mid.transform());
    struct Case {
        bool root, mid, leaf;
    };
    // Three bits of the counter give the eight combinations. For example 5 is binary 101: root and
    // leaf on, mid off, so the leaf's own flag is true while it is inactive in the hierarchy.
    for (int bits = 0; bits < 8; ++bits) {
        Case c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        // The flags start from what the round before left, so each one is switched both on and off
        // under active and inactive parents.
        root.SetActive(c.root);
        mid.SetActive(c.mid);
        leaf.SetActive(c.leaf);
        SCOPED_TRACE(bits);
        EXPECT_EQ(root.activeInHierarchy(), c.root);
        EXPECT_EQ(mid.activeInHierarchy(), c.root && c.mid);
        EXPECT_EQ(leaf.activeInHierarchy(), c.root && c.mid && c.leaf);
        EXPECT_EQ(leaf.activeSelf(), c.leaf);
    }
    // Moving out from under an inactive parent makes it active again.
    root.SetActive(false);
    // Mid is still on from the last round, so the root alone holds the leaf inactive until it is
    // moved out.
    leaf.SetActive(true);
    leaf.transform().SetParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

}  // namespace
}  // namespace engine
