// The four single-instance rules of the game's controllers.
#include "common/SingleInstance.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using testing_support::TestWorld;

// The rule is a template argument, so every rule gets a class with its own static Instance and
// start counter, and the tests of different rules cannot disturb each other.
template <InstanceRule RULE>
class Service : public engine::ComponentT<Service<RULE>> {
public:
    static inline InstanceRef<Service> Instance{"the test's own Place"};
    bool claimed = false;
    bool destroyed = false;
    inline static int starts = 0;
    // The claim is made in Awake, which runs inside AddComponent, so its outcome can be read as
    // soon as Place returns.
    void Awake() override { claimed = ClaimInstance(Instance, *this, RULE); }
    void Start() override { ++starts; }
    void OnDestroy() override {
        destroyed = true;
        // Called by every copy, holder or not. ReleaseInstance must leave the role alone when
        // another component has it, or a rejected newcomer would clear it on its way out.
        ReleaseInstance(Instance, *this);
    }
};

template <InstanceRule RULE>
Service<RULE>& Place(engine::World& world, const char* name) {
    return world.CreateObject(name).AddComponent<Service<RULE>>();
}

TEST(SingleInstance, KeepFirstDestroysTheNewcomerAtOnceAndKeepsTheFirstAcrossLoads) {
    using S = Service<InstanceRule::KeepFirst>;
    TestWorld world;
    world->Scenes().SetDataFolder(world.DataFolder());
    // The scene builds one more copy on every load, which stands for a service placed in a scene
    // that is entered again and again.
    world->Scenes().Register("CommonTest.Services", [](engine::World& w) {
        Place<InstanceRule::KeepFirst>(w, "scene copy");
    });
    S& first = Place<InstanceRule::KeepFirst>(*world, "first");
    EXPECT_TRUE(first.claimed);
    EXPECT_EQ(S::Instance.Get(), &first);

    S& second = Place<InstanceRule::KeepFirst>(*world, "second");
    // The newcomer's object is already destroyed here. Its memory lasts to the end of the frame,
    // so the flag may still be read, but not after the next step.
    EXPECT_FALSE(second.claimed);
    EXPECT_EQ(world->Find("second"), nullptr);  // gone at once
    EXPECT_EQ(S::Instance.Get(), &first);

    // Two loads, so that the first must outlive a scene change more than once and turn away a new
    // copy both times.
    for (int load = 0; load < 2; ++load) {
        world->Scenes().LoadScene("CommonTest.Services");
        world.Step();
        EXPECT_EQ(S::Instance.Get(), &first);
        EXPECT_EQ(world->Find("scene copy"), nullptr);
        EXPECT_FALSE(first.destroyed);
    }
    world->DestroyImmediate(first.gameObject());
    EXPECT_FALSE(S::Instance);
}

TEST(SingleInstance, KeepFirstEndOfFrameLetsTheNewcomerLiveToTheEndOfTheFrame) {
    using S = Service<InstanceRule::KeepFirstEndOfFrame>;
    TestWorld world;
    S& first = Place<InstanceRule::KeepFirstEndOfFrame>(*world, "first");
    S& second = Place<InstanceRule::KeepFirstEndOfFrame>(*world, "second");
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(second.claimed);
    // The difference from KeepFirst: the newcomer lost the claim but can still be found until the
    // step ends the frame.
    EXPECT_EQ(world->Find("second"), &second.gameObject());
    world.Step();
    EXPECT_EQ(world->Find("second"), nullptr);
    EXPECT_EQ(S::Instance.Get(), &first);

    // A newcomer placed by a scene goes before the scene's first frame: it never starts.
    world->Scenes().SetDataFolder(world.DataFolder());
    world->Scenes().Register("CommonTest.LateServices", [](engine::World& w) {
        Place<InstanceRule::KeepFirstEndOfFrame>(w, "scene copy");
    });
    // The first service has started during the step above, so after this reset a count above zero
    // could come from the scene's copy alone.
    S::starts = 0;
    world->Scenes().LoadScene("CommonTest.LateServices");
    world.Step();
    EXPECT_EQ(world->Find("scene copy"), nullptr);
    // One more frame, in case a copy that was merely late would start now.
    world.Step();
    EXPECT_EQ(S::starts, 0);
    EXPECT_EQ(S::Instance.Get(), &first);
    world->DestroyImmediate(first.gameObject());
    EXPECT_FALSE(S::Instance);
}

TEST(SingleInstance, ReplaceOlderDestroysTheOlderObjectAtOnceAndTakesOver) {
    using S = Service<InstanceRule::ReplaceOlder>;
    TestWorld world;
    S& older = Place<InstanceRule::ReplaceOlder>(*world, "older");
    // Taken before the newer one is placed, because that call destroys the older object and the
    // plain reference is no use afterwards.
    engine::Ref<engine::GameObject> olderObject(older.gameObject());
    S& newer = Place<InstanceRule::ReplaceOlder>(*world, "newer");
    EXPECT_TRUE(newer.claimed);
    EXPECT_FALSE(olderObject);
    EXPECT_EQ(S::Instance.Get(), &newer);  // the older one's release did not undo the claim
    world.Step();
    world->DestroyImmediate(newer.gameObject());
    EXPECT_FALSE(S::Instance);
}

TEST(SingleInstance, TakeWhenFreeTakesTheRoleOnlyWhenNobodyHoldsItAndDestroysNothing) {
    using S = Service<InstanceRule::TakeWhenFree>;
    TestWorld world;
    S& first = Place<InstanceRule::TakeWhenFree>(*world, "first");
    S& second = Place<InstanceRule::TakeWhenFree>(*world, "second");
    EXPECT_TRUE(first.claimed);
    EXPECT_FALSE(second.claimed);
    world.Step();
    // Under this rule the loser stays in the world after a full frame, without the role.
    EXPECT_NE(world->Find("second"), nullptr);
    EXPECT_EQ(S::Instance.Get(), &first);

    world->DestroyImmediate(second.gameObject());  // not the holder: the role stays
    EXPECT_EQ(S::Instance.Get(), &first);
    world->DestroyImmediate(first.gameObject());
    EXPECT_FALSE(S::Instance);
    // The role became free when its holder was destroyed, so a later arrival can claim it.
    S& third = Place<InstanceRule::TakeWhenFree>(*world, "third");
    EXPECT_TRUE(third.claimed);
    EXPECT_EQ(S::Instance.Get(), &third);
    world->DestroyImmediate(third.gameObject());
}

TEST(SingleInstance, AnInstanceLeftByAnEndedWorldReadsAsNone) {
    using S = Service<InstanceRule::KeepFirst>;
    {
        TestWorld world;
        Place<InstanceRule::KeepFirst>(*world, "first");
        // The block ends with the service still holding the role, so it is the end of the world
        // that has to clear it. The static Instance itself lives on.
        EXPECT_TRUE(S::Instance);
    }
    EXPECT_FALSE(S::Instance);
    TestWorld world;
    // If the old holder still counted, this rule would keep it and reject the new one.
    EXPECT_TRUE(Place<InstanceRule::KeepFirst>(*world, "again").claimed);
    world->DestroyImmediate(world->Find("again")->GetComponent<S>()->gameObject());
}

// Has neither Awake nor OnDestroy, so nothing claims or releases the role by itself. The death
// tests set it by hand.
class Clock : public engine::ComponentT<Clock> {
public:
    static inline InstanceRef<Clock> Instance{"the Gameplay scene's clock object (BuildClock)"};
    int ticks = 0;
};

TEST(SingleInstanceDeathTest, UsingAMissingInstanceStopsNamingTheServiceAndWhoPlacesIt) {
    EXPECT_FALSE(Clock::Instance);
    EXPECT_EQ(Clock::Instance.Get(), nullptr);
    // The start of the message comes from the class name, and the end is the text given to
    // Instance above. That text should therefore say who places the object.
    EXPECT_DEATH((void)Clock::Instance->ticks,
                 "Clock::Instance was used while no Clock exists; it is placed by the Gameplay "
                 "scene's clock object \\(BuildClock\\)");
    // The star operator needs its own check, as it is a second way to the instance beside the
    // arrow.
    EXPECT_DEATH((void)(*Clock::Instance).ticks, "no Clock exists");
}

TEST(SingleInstanceDeathTest, AnInstanceReadsWhileItsHolderLivesAndStopsOnceItIsGone) {
    TestWorld world;
    Clock& clock = world->CreateObject("clock").AddComponent<Clock>();
    Clock::Instance = &clock;
    ++Clock::Instance->ticks;
    EXPECT_EQ(clock.ticks, 1);
    world->DestroyImmediate(clock.gameObject());
    // No release took place, so the stop shows that the instance looks at whether its holder
    // lives, not just at whether it was set.
    EXPECT_DEATH((void)Clock::Instance->ticks, "no Clock exists");
    // The static outlives this test, so it is emptied for whatever runs next in the process.
    Clock::Instance = nullptr;
}

}  // namespace
}  // namespace game
