// The sweep along z must find exactly the contacts a check of every pair finds, on a randomized
// scene of boxes and spheres that move, turn and switch on and off between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;
using Contact = std::pair<int, int>;  // (hearing volume, other volume)

// Writes down each contact its volume is told about. When both volumes of a pair are told, the
// pair appears twice, once from each side.
class ContactRecorder : public ComponentT<ContactRecorder> {
public:
    // The volume's index in the scene, so that contacts compare as plain numbers with those of the
    // reference check.
    int id = -1;
    // Borrowed from the scene, and to be set before the first frame because the callback does not
    // check it.
    std::vector<Contact>* heard = nullptr;
    void OnTriggerEnter(Collider& other) override {
        heard->emplace_back(id, other.gameObject().GetComponent<ContactRecorder>()->id);
    }
};

// The reference: a volume in world space, worked out from corners rather than half sizes.
struct WorldShape {
    bool sphere = false;
    glm::vec3 center{0.0f};
    float radius = 0.0f;
    // Bit 0 of the index picks the x side, bit 1 the y side and bit 2 the z side. Corners and axes
    // are filled only for boxes.
    glm::vec3 corners[8];
    glm::vec3 axes[3];
    // Bounds along the world axes, used for a quick rejection.
    glm::vec3 lo{0.0f}, hi{0.0f};
};

// Works out a collider's world shape from its matrix alone, so an error in the engine's own shape
// code is not repeated here.
WorldShape ShapeOf(const Collider& collider) {
    WorldShape s;
    glm::mat4 m = collider.transform().LocalToWorldMatrix();
    if (const auto* ball = dynamic_cast<const SphereCollider*>(&collider)) {
        s.sphere = true;
        s.center = glm::vec3(m * glm::vec4(ball->center, 1.0f));
        // The columns' lengths are the scales of the three axes. A sphere stays a sphere under
        // uneven scale and takes the largest: radius 1 with scales 0.5, 1 and 2 gives 2.
        float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                glm::length(glm::vec3(m[2]))});
        s.radius = ball->radius * scale;
        s.lo = s.center - glm::vec3(s.radius);
        s.hi = s.center + glm::vec3(s.radius);
        return s;
    }
    const auto& box = dynamic_cast<const BoxCollider&>(collider);
    // Starts inside out, so the first corner sets both bounds.
    s.lo = glm::vec3(INFINITY);
    s.hi = glm::vec3(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        // For i = 5, binary 101, the signs are +, -, +. A box of size (2, 4, 6) around the origin
        // then gives the corner (1, -2, 3).
        glm::vec3 corner =
            box.center +
            0.5f * box.size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        s.corners[i] = glm::vec3(m * glm::vec4(corner, 1.0f));
        s.lo = glm::min(s.lo, s.corners[i]);
        s.hi = glm::max(s.hi, s.corners[i]);
    }
    // Corners 1, 2 and 4 each differ from corner 0 in one bit, so these differences are the box's
    // three edges. The scene's sizes and scales stay above zero, so there is always a length to
    // normalize.
    s.axes[0] = glm::normalize(s.corners[1] - s.corners[0]);
    s.axes[1] = glm::normalize(s.corners[2] - s.corners[0]);
    s.axes[2] = glm::normalize(s.corners[4] - s.corners[0]);
    s.center = 0.5f * (s.corners[0] + s.corners[7]);
    return s;
}

// Projects both boxes onto the axis and looks for a gap. Ranges that only meet, such as 0 to 1 and
// 1 to 2, are not separated, so touching counts as contact. For boxes only, as spheres have no
// corners.
bool Separated(const WorldShape& a, const WorldShape& b, glm::vec3 axis) {
    float aLo = INFINITY, aHi = -INFINITY, bLo = INFINITY, bHi = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        aLo = std::min(aLo, glm::dot(a.corners[i], axis));
        aHi = std::max(aHi, glm::dot(a.corners[i], axis));
        bLo = std::min(bLo, glm::dot(b.corners[i], axis));
        bHi = std::max(bHi, glm::dot(b.corners[i], axis));
    }
    return aHi < bLo || bHi < aLo;
}

// Rejects by bounds first, then picks the exact test for the two kinds. Two boxes are apart when
// one of 15 axes shows a gap: three face directions from each box and nine cross products of their
// edges.
bool Touching(const WorldShape& a, const WorldShape& b) {
    for (int i = 0; i < 3; ++i) {
        if (a.hi[i] < b.lo[i] || b.hi[i] < a.lo[i]) {
            return false;
        }
    }
    if (a.sphere && b.sphere) {
        return glm::distance(a.center, b.center) <= a.radius + b.radius;
    }
    if (a.sphere || b.sphere) {
        const WorldShape& ball = a.sphere ? a : b;
        const WorldShape& box = a.sphere ? b : a;
        // The nearest point of the box: walk from a corner along each edge, clamped.
        glm::vec3 nearest = box.corners[0];
        const int far[3] = {1, 2, 4};
        for (int i = 0; i < 3; ++i) {
            glm::vec3 edge = box.corners[far[i]] - box.corners[0];
            // How far along the edge the ball's center lies, as a fraction. A value of 1.5 is past
            // the end and is clamped to 1. The edges can be handled one at a time because they are
            // at right angles.
            float t = glm::dot(ball.center - box.corners[0], edge) / glm::dot(edge, edge);
            nearest += std::clamp(t, 0.0f, 1.0f) * edge;
        }
        return glm::distance(nearest, ball.center) <= ball.radius;
    }
    for (const glm::vec3& axis : a.axes) {
        if (Separated(a, b, axis)) {
            return false;
        }
    }
    for (const glm::vec3& axis : b.axes) {
        if (Separated(a, b, axis)) {
            return false;
        }
    }
    for (const glm::vec3& u : a.axes) {
        for (const glm::vec3& v : b.axes) {
            glm::vec3 axis = glm::cross(u, v);
            // Parallel edges give a cross product near zero, which cannot be normalized. Skipping
            // it loses nothing, since the face directions already cover that case.
            if (glm::length(axis) > 1e-4f && Separated(a, b, glm::normalize(axis))) {
                return false;
            }
        }
    }
    return true;
}

// Builds and shakes a random scene, and holds both the contacts heard from the engine and the
// reference check. Recorders keep the address of heard, so the scene must stay where it is while
// the world runs.
class RandomScene {
public:
    // Makes 44850 pairs for the reference check in each frame.
    static constexpr int VOLUMES = 300;

    explicit RandomScene(World& world) {
        for (int i = 0; i < 8; ++i) {
            GameObject& p = world.CreateObject("parent");
            p.transform().SetLocalPosition(Point());
            p.transform().SetLocalRotation(Turn());
            p.transform().SetLocalScale(glm::vec3(Between(0.6f, 1.6f)));  // uniform: no shear
            parents.push_back(&p);
        }
        for (int i = 0; i < VOLUMES; ++i) {
            // About one volume in five gets a parent, so it also moves, turns and switches off
            // through that parent.
            Transform* parent =
                Chance(0.2f) ? &parents[Index(parents.size())]->transform() : nullptr;
            GameObject& go = world.CreateObject("v" + std::to_string(i), parent);
            Collider* c;
            if (Chance(0.5f)) {
                auto& box = go.AddComponent<BoxCollider>();
                box.size = {Between(0.2f, 2.0f), Between(0.2f, 2.0f), Between(0.2f, 2.0f)};
                box.center = glm::vec3(Between(-0.3f, 0.3f));
                c = &box;
            } else {
                auto& ball = go.AddComponent<SphereCollider>();
                ball.radius = Between(0.1f, 1.0f);
                c = &ball;
            }
            c->isTrigger = Chance(0.5f);
            auto& recorder = go.AddComponent<ContactRecorder>();
            // Equal to the volume's place in volumes, which is what the reference check puts into
            // its pairs.
            recorder.id = i;
            recorder.heard = &heard;
            Place(go);
            go.SetActive(!Chance(0.1f));
            // The world owns the colliders. These pointers stay good because the scene switches
            // objects off but does not destroy them.
            volumes.push_back(c);
        }
    }

    // Moves, turns and switches some of the scene, as play would between two frames.
    void Shake() {
        for (Collider* c : volumes) {
            GameObject& go = c->gameObject();
            // Small moves start and end overlaps with neighbours; the rarer full placement below
            // can carry a volume to the other end of the scene.
            if (Chance(0.3f)) {
                go.transform().SetLocalPosition(
                    go.transform().LocalPosition() +
                    glm::vec3(Between(-1, 1), Between(-1, 1), Between(-1, 1)));
            }
            if (Chance(0.1f)) {
                Place(go);
            }
            if (Chance(0.05f)) {
                go.SetActive(!go.activeSelf());
            }
        }
        // Changes here reach the children without touching their own settings, which tests
        // contacts that start or end through a parent.
        for (GameObject* p : parents) {
            if (Chance(0.1f)) {
                p->SetActive(!p->activeSelf());
            }
            if (Chance(0.2f)) {
                p->transform().SetLocalRotation(Turn());
            }
        }
    }

    // Every pair of active volumes that overlaps and has a trigger, checked one by one.
    std::vector<Contact> TouchingPairs() const {
        // Inactive volumes get a shape too, so that shapes and volumes share the same index.
        std::vector<WorldShape> shapes;
        for (const Collider* c : volumes) {
            shapes.push_back(ShapeOf(*c));
        }
        std::vector<Contact> out;
        for (int i = 0; i < VOLUMES; ++i) {
            for (int j = i + 1; j < VOLUMES; ++j) {
                const Collider& a = *volumes[i];
                const Collider& b = *volumes[j];
                // activeInHierarchy also covers a volume whose own switch is on but whose parent
                // is off.
                if (!a.gameObject().activeInHierarchy() || !b.gameObject().activeInHierarchy() ||
                    (!a.isTrigger && !b.isTrigger)) {
                    continue;
                }
                if (Touching(shapes[i], shapes[j])) {
                    // i and j both go upward, so the list comes out sorted, as the binary search
                    // in the test requires.
                    out.emplace_back(i, j);
                }
            }
        }
        return out;
    }

    std::vector<Contact> heard;

private:
    void Place(GameObject& go) {
        go.transform().SetLocalPosition(Point());
        go.transform().SetLocalRotation(Turn());
        go.transform().SetLocalScale(
            {Between(0.5f, 2.0f), Between(0.5f, 2.0f), Between(0.5f, 2.0f)});
    }
    float Between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    bool Chance(float p) { return Between(0, 1) < p; }
    // n must not be zero, since n - 1 would wrap round to a huge number.
    std::size_t Index(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    }
    // Narrow in x and y but long in z, the axis of the sweep, so the sweep has many pairs to rule
    // out while plenty still overlap.
    glm::vec3 Point() { return {Between(-3, 3), Between(-3, 3), Between(0, 60)}; }
    glm::quat Turn() {
        return Transform::EulerToQuat({Between(0, 360), Between(0, 360), Between(0, 360)});
    }

    // A fixed seed, so a failing frame comes up again on the next run of the same build.
    std::mt19937 random{20240611};
    std::vector<GameObject*> parents;
    std::vector<Collider*> volumes;
};

TEST(PhysicsBruteForce, TheSweepReportsExactlyTheOverlapStartsThatEveryPairCheckFinds) {
    TestWorld world;
    RandomScene scene(*world);
    std::vector<Contact> before;
    std::size_t totalStarts = 0;
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        // Frame 0 checks the scene as built, where each overlap counts as a start.
        if (frame > 0) {
            scene.Shake();
        }
        // Taken before the step, from the same positions the engine is about to see.
        std::vector<Contact> now = scene.TouchingPairs();
        std::vector<Contact> expected;
        for (const Contact& pair : now) {
            // Enter is reported only when an overlap begins. A pair that already touched in the
            // last frame is not expected again, while one that was switched off for a frame and
            // came back is.
            if (!std::binary_search(before.begin(), before.end(), pair)) {
                expected.push_back(pair);
                // Both volumes hear of the contact, so the pair is expected in each direction.
                expected.emplace_back(pair.second, pair.first);
            }
        }
        before = now;
        totalStarts += expected.size() / 2;

        scene.heard.clear();
        world.Step();
        // The order of reports does not matter, but as lists are compared, a contact reported
        // twice still fails.
        std::sort(expected.begin(), expected.end());
        std::sort(scene.heard.begin(), scene.heard.end());
        ASSERT_EQ(scene.heard, expected);
    }
    // Without this, a scene in which almost nothing touched would pass while checking next to
    // nothing.
    EXPECT_GT(totalStarts, 200u) << "the scene should be busy enough to mean something";
}

}  // namespace
}  // namespace engine
