// Copying a template: hierarchy, components, inner references and callbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using probe::CallLog;
using probe::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::TestWorld;

// A component that points at things, as a stair points at its slots.
class Holder : public ComponentT<Holder> {
public:
    int value = 0;
    Ref<GameObject> object;
    Ref<Transform> place;
    Ref<Probe> probe;
    Ref<Holder> self;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    // Hands each Ref member to the visitor, the list as a whole. A Ref member added to this class
    // needs a line here too, or the visitor is not shown it.
    void Refs(RefVisitor& v) override {
        v(object);
        v(place);
        v(probe);
        v(self);
        v(outside);
        v(list);
    }
};

// A copy that builds its Refs the ways real code does: into a list that grows (and so moves
// what it already holds), by assignment into a sized list, through a temporary, and inside
// records of a list.
class Builder : public ComponentT<Builder> {
public:
    struct Slot {
        Ref<GameObject> object;
        int weight = 0;
        // Not an override: a Slot is a plain record, reached when Builder::Refs hands the visitor
        // the list of slots. weight holds no reference and is left out.
        void Refs(RefVisitor& v) { v(object); }
    };

    std::vector<Ref<GameObject>> grown;
    std::vector<Ref<GameObject>> assigned;
    Ref<GameObject> viaTemporary;
    std::vector<Slot> slots;

    Builder() = default;
    // Passing other to ComponentT copies the base part. The four members are not in the
    // initializer list, so they start empty and are filled in the body, each by a different route
    // to a finished Ref.
    Builder(const Builder& other) : ComponentT(other) {
        // Without a reserve() the vector reallocates several times on its way to the ten Refs the
        // test uses, so Refs already copied change address while the copy is still being built.
        for (const Ref<GameObject>& ref : other.grown) {
            grown.push_back(ref);
        }
        // resize() first makes Refs that point at nothing; the loop then gives each a target by
        // copy assignment rather than by construction.
        assigned.resize(other.assigned.size());
        for (std::size_t i = 0; i < assigned.size(); ++i) {
            assigned[i] = other.assigned[i];
        }
        const Ref<GameObject> temporary = other.viaTemporary;
        viaTemporary = temporary;
        slots = other.slots;
    }
    void Refs(RefVisitor& v) override {
        v(grown);
        v(assigned);
        v(viaTemporary);
        v(slots);
    }
};

class Instantiating : public ::testing::Test {
protected:
    // template (inactive) -> body (Probe) -> slot (Probe); the root's Holder points at all.
    void BuildTemplate() {
        tmpl = &world->CreateObject("template");
        // Switched off before any Probe is added, so building the template logs nothing; tests
        // that expect an empty log rely on this order.
        tmpl->SetActive(false);
        tmpl->tag = "Stair";
        tmpl->transform().SetLocalScale({2, 2, 2});
        body = &world->CreateObject("body", &tmpl->transform());
        body->transform().SetLocalPosition({0, 1, 0});
        body->AddComponent<Probe>(log, "body");
        slot = &world->CreateObject("slot", &body->transform());
        // The slot has its own flag off, so activating the template later wakes the body's Probe
        // but not this one.
        slot->SetActive(false);
        slot->AddComponent<Probe>(log, "slot");
        // No parent is given, so this object lies outside the template's hierarchy and references
        // to it must survive copying unchanged.
        outsider = &world->CreateObject("outsider");
        holder = &tmpl->AddComponent<Holder>();
        holder->value = 7;
        holder->object = slot;
        holder->place = &body->transform();
        holder->probe = body->GetComponent<Probe>();
        holder->self = holder;
        holder->outside = outsider;
        holder->list = {Ref<GameObject>(body), Ref<GameObject>(outsider), Ref<GameObject>(tmpl)};
    }

    // Declared before world and so destroyed after it: the Probes in the world write to this log.
    CallLog log;
    TestWorld world;
    // Null until BuildTemplate() runs, so a test calls it before using these. The World creates
    // the objects; the fixture just points at them.
    GameObject* tmpl = nullptr;
    GameObject* body = nullptr;
    GameObject* slot = nullptr;
    GameObject* outsider = nullptr;
    Holder* holder = nullptr;
};

TEST_F(Instantiating, CopiesTheHierarchyWithItsComponentsFlagsAndPlacement) {
    BuildTemplate();
    GameObject& copy = world->Instantiate(*tmpl);
    EXPECT_NE(&copy, tmpl);
    EXPECT_EQ(copy.name, "template");
    EXPECT_EQ(copy.tag, "Stair");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.transform().LocalScale(), glm::vec3(2, 2, 2));
    ASSERT_EQ(copy.transform().ChildCount(), 1);
    GameObject& copiedBody = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(copiedBody.name, "body");
    EXPECT_EQ(copiedBody.transform().LocalPosition(), glm::vec3(0, 1, 0));
    ASSERT_EQ(copiedBody.transform().ChildCount(), 1);
    GameObject& copiedSlot = copiedBody.transform().GetChild(0).gameObject();
    EXPECT_FALSE(copiedSlot.activeSelf());
    ASSERT_NE(copiedBody.GetComponent<Probe>(), nullptr);
    // The label matches while the address differs: the copy has a Probe of its own, not a shared
    // one.
    EXPECT_NE(copiedBody.GetComponent<Probe>(), body->GetComponent<Probe>());
    EXPECT_EQ(copiedBody.GetComponent<Probe>()->label, "body");
    EXPECT_EQ(copy.GetComponent<Holder>()->value, 7);
    // The template is untouched.
    EXPECT_EQ(tmpl->transform().ChildCount(), 1);
    EXPECT_EQ(body->transform().ChildCount(), 1);
}

TEST_F(Instantiating, RefsIntoTheTemplatePointIntoTheCopyAndOthersKeepTheirTarget) {
    BuildTemplate();
    GameObject& copy = world->Instantiate(*tmpl);
    GameObject& copiedBody = copy.transform().GetChild(0).gameObject();
    GameObject& copiedSlot = copiedBody.transform().GetChild(0).gameObject();
    const Holder& h = *copy.GetComponent<Holder>();
    EXPECT_EQ(h.object.Get(), &copiedSlot);
    EXPECT_EQ(h.place.Get(), &copiedBody.transform());
    EXPECT_EQ(h.probe.Get(), copiedBody.GetComponent<Probe>());
    EXPECT_EQ(h.self.Get(), &h);
    EXPECT_EQ(h.outside.Get(), outsider);
    ASSERT_EQ(h.list.size(), 3u);
    EXPECT_EQ(h.list[0].Get(), &copiedBody);
    EXPECT_EQ(h.list[1].Get(), outsider);
    EXPECT_EQ(h.list[2].Get(), &copy);
    // The template's own refs still point into the template.
    EXPECT_EQ(holder->object.Get(), slot);
    EXPECT_EQ(holder->self.Get(), holder);

    // A copy of the copy points into itself again.
    GameObject& second = world->Instantiate(copy);
    // Here the first copy is the original, so its references must be redirected within its own
    // hierarchy; a Ref still aimed at the template or at the first copy would fail.
    EXPECT_EQ(second.GetComponent<Holder>()->self.Get(), second.GetComponent<Holder>());
    EXPECT_EQ(second.GetComponent<Holder>()->list[2].Get(), &second);
}

TEST_F(Instantiating, AnInactiveTemplateGivesAnInactiveCopyThatHearsNothingUntilActivated) {
    BuildTemplate();
    GameObject& copy = world->Instantiate(*tmpl);
    world.Step(2);
    EXPECT_THAT(log.Take(), IsEmpty());
    copy.SetActive(true);
    // The body wakes as soon as SetActive(true) is called, before a step; the slot stays silent
    // since its own flag is off. Start waits for the next frame and comes before that frame's
    // Update.
    EXPECT_THAT(log.Take(), ElementsAre("body.Awake", "body.OnEnable"));
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("body.Start", "body.Update"));
    EXPECT_FALSE(tmpl->activeSelf());
}

TEST_F(Instantiating, AnActiveOriginalWakesItsCopyAtOnceAfterEveryInnerRefIsSet) {
    BuildTemplate();
    tmpl->SetActive(true);
    // Waking the template logged its own Awake and OnEnable; taking them here leaves just the
    // copy's lines for the check below.
    log.Take();
    Ref<GameObject> seenFromAwake;
    // Set after the template woke, so the original does not run it; the copied Probe carries the
    // callback along and runs it during Instantiate. It climbs from the copied body to the root's
    // Holder and keeps what object points at in that moment.
    body->GetComponent<Probe>()->onAwake = [&](Probe& self) {
        seenFromAwake =
            self.gameObject().transform().Parent()->gameObject().GetComponent<Holder>()->object;
    };
    GameObject& copy = world->Instantiate(*tmpl);
    EXPECT_THAT(log.Take(), ElementsAre("body.Awake", "body.OnEnable"));
    GameObject& copiedSlot = copy.transform().GetChild(0).GetChild(0).gameObject();
    EXPECT_EQ(seenFromAwake.Get(), &copiedSlot);
}

TEST_F(Instantiating, AtAPlacementTheCopyWakesWhereItWasPut) {
    BuildTemplate();
    tmpl->SetActive(true);
    GameObject& parent = world->CreateObject("parent");
    // With the parent at z 10, a position taken as local would end at z 13; the check for z 3
    // shows that the given position is in world space.
    parent.transform().SetLocalPosition({0, 0, 10});
    glm::vec3 seen{0.0f};
    // Keeps the position as Awake sees it, so the copy has to be placed before it is woken. The
    // turn about y leaves the body's upward offset alone: 2 + 1 * 2 gives y 4.
    body->GetComponent<Probe>()->onAwake = [&](Probe& self) { seen = self.transform().Position(); };
    glm::quat turn = Transform::EulerToQuat({0, 90, 0});
    GameObject& copy = world->Instantiate(*tmpl, {1, 2, 3}, turn, &parent.transform());
    EXPECT_EQ(copy.transform().Parent(), &parent.transform());
    EXPECT_NEAR(glm::distance(copy.transform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The body sits 1 up in the template's space, which is scaled by 2.
    EXPECT_NEAR(glm::distance(seen, glm::vec3(1, 4, 3)), 0.0f, 1e-5f);
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_TRUE(tmpl->activeSelf());

    // An inactive template placed the same way stays inactive and silent.
    tmpl->SetActive(false);
    log.Take();
    GameObject& still = world->Instantiate(*tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(still.activeSelf());
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST(InstantiatingRefs, RefsBuiltInAnyWayWhileCopyingPointIntoTheCopy) {
    TestWorld world;
    GameObject& tmpl = world->CreateObject("template");
    tmpl.SetActive(false);
    GameObject& outside = world->CreateObject("outside");
    Builder& original = tmpl.AddComponent<Builder>();
    for (int i = 0; i < 9; ++i) {
        GameObject& part = world->CreateObject("part" + std::to_string(i), &tmpl.transform());
        // All three lists get the same part, so one index names it in each; weight records the
        // index to show that the plain data in a record travels with its Ref.
        original.grown.emplace_back(part);
        original.assigned.emplace_back(part);
        original.slots.push_back({Ref<GameObject>(part), i});
    }
    original.grown.emplace_back(outside);
    original.viaTemporary = original.grown[4];

    GameObject& copy = world->Instantiate(tmpl);
    const Builder& built = *copy.GetComponent<Builder>();

    // Each Ref names the copy's own part, found by name among the copy's children.
    auto partOfCopy = [&](const Ref<GameObject>& ref, const std::string& name) {
        // ref is tested first, because following an empty Ref ends the process. The parent test is
        // what tells the copy's part from the template's, since both have the same name.
        return ref && ref->name == name && ref->transform().Parent() == &copy.transform();
    };
    ASSERT_EQ(built.grown.size(), 10u);
    ASSERT_EQ(built.assigned.size(), 9u);
    ASSERT_EQ(built.slots.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const std::string name = "part" + std::to_string(i);
        EXPECT_TRUE(partOfCopy(built.grown[i], name)) << "grown " << i;
        EXPECT_TRUE(partOfCopy(built.assigned[i], name)) << "assigned " << i;
        EXPECT_TRUE(partOfCopy(built.slots[i].object, name)) << "slot " << i;
        EXPECT_EQ(built.slots[i].weight, i);
    }
    EXPECT_EQ(built.grown[9].Get(), &outside);
    EXPECT_TRUE(partOfCopy(built.viaTemporary, "part4"));
    // The template keeps its own.
    EXPECT_EQ(original.grown[0]->transform().Parent(), &tmpl.transform());
}

TEST(RefDeathTest, FollowingARefThatPointsAtNothingStopsNamingItsType) {
    TestWorld world;
    GameObject& gone = world->CreateObject("gone");
    const Ref<GameObject> ref(gone);
    world->DestroyImmediate(gone);
    // EXPECT_DEATH runs the statement in a child process, so the test goes on to the next case: a
    // Ref that never had a target must stop the same way as one whose target was destroyed.
    EXPECT_DEATH((void)ref->name, "Ref<GameObject> was followed while it points at nothing");
    const Ref<Transform> never;
    EXPECT_DEATH((void)never->Position(), "Ref<Transform> was followed");
}

TEST(Ref, ReadsAsNoneAfterDestroyEvenOnceItsSlotIsReused) {
    TestWorld world;
    GameObject& first = world->CreateObject("first");
    Probe& probe = first.AddComponent<Probe>();
    Ref<GameObject> object(first);
    Ref<Transform> place(&first.transform());
    Ref<Probe> component(probe);
    Ref<Component> base = component;
    EXPECT_TRUE(object && place && component && base);
    EXPECT_EQ(base.Get(), &probe);

    world->DestroyImmediate(first);
    EXPECT_FALSE(object);
    EXPECT_FALSE(place);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    EXPECT_TRUE(object == nullptr);
    world.Step();  // frees the memory

    // New objects take the freed slots; the old refs must not see them.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 10; ++i) {
        fresh.push_back(&world->CreateObject("fresh"));
        fresh.back()->AddComponent<Probe>();
    }
    EXPECT_FALSE(object);
    EXPECT_FALSE(place);
    EXPECT_FALSE(component);
    bool reused = false;
    for (GameObject* go : fresh) {
        // The old Ref still reports the slot index it had. Unless some new object has that index,
        // the checks above would pass without having met a reused slot.
        reused = reused || go->GetHandle().index == object.GetHandle().index;
    }
    EXPECT_TRUE(reused) << "the test should meet a reused slot";
    EXPECT_EQ(Ref<GameObject>().Get(), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(InstantiatingAChild, GivesARootCopyWhereTheOriginalIsInTheWorld) {
    testing_support::TestWorld world;
    GameObject& holder = world->CreateObject("holder");
    holder.transform().SetLocalPosition({0, 0, 100});
    holder.transform().SetLocalEulerAngles({0, 90, 0});
    holder.transform().SetLocalScale({2, 2, 2});
    GameObject& original = world->CreateObject("original", &holder.transform());
    // The holder is moved, turned and doubled in size, so the child's local place differs from its
    // world place: the copy has to sit 2 units from (0, 0, 100), not at (1, 0, 0).
    original.transform().SetLocalPosition({1, 0, 0});
    GameObject& copy = world->Instantiate(original);
    EXPECT_EQ(copy.transform().Parent(), nullptr);
    EXPECT_LT(glm::distance(copy.transform().Position(), original.transform().Position()), 1e-5f);
    EXPECT_LT(glm::distance(copy.transform().Forward(), original.transform().Forward()), 1e-5f);
    // Position and direction are kept in world terms, but scale is not: the copy has the
    // original's local scale of 1, although the original appears at 2 under its holder.
    EXPECT_EQ(copy.transform().LocalScale(), glm::vec3(1, 1, 1));
}

}  // namespace
}  // namespace engine
