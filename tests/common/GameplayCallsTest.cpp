// The upward handles of the gameplay: held by the component that implements the interface,
// exactly while it lives and holds it.
#include "common/GameplayCalls.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using testing_support::TestWorld;

// A small interface with its own handle, so the rules can be tested without the game's components.
// The protected destructor keeps anyone from deleting a holder through the interface, since
// holders are components that belong to their world.
class Ping {
public:
    static inline UpwardInstance<Ping> Instance{"Pinger", "the test's own pinger object"};
    [[nodiscard]] virtual int Pong() const = 0;

protected:
    ~Ping() = default;
};

// The interface second among the bases, so a holder's pointer has to be adjusted to reach it.
class Pinger : public engine::ComponentT<Pinger>, public Ping {
public:
    int answer = 0;
    [[nodiscard]] int Pong() const override { return answer; }
    void Awake() override { Ping::Instance.Hold(*this); }
    void OnDestroy() override { Ping::Instance.Release(*this); }
};

// Does not implement Ping, yet can be passed to Release, which has to tell it from the holder.
class Stranger : public engine::ComponentT<Stranger> {};

// Holds and never lets go.
class Forgetful : public engine::ComponentT<Forgetful>, public Ping {
public:
    [[nodiscard]] int Pong() const override { return 7; }
    // With no OnDestroy to release it, the handle still refers to this component when it is
    // destroyed.
    void Awake() override { Ping::Instance.Hold(*this); }
};

Pinger& Place(engine::World& world, const char* name, int answer) {
    Pinger& pinger = world.CreateObject(name).AddComponent<Pinger>();
    // Set after AddComponent, by which time Awake has already taken the handle. Awake must
    // therefore not depend on the answer.
    pinger.answer = answer;
    return pinger;
}

TEST(GameplayCalls, TheNewestHolderAnswersAndOnlyItsOwnReleaseLetsGo) {
    TestWorld world;
    EXPECT_EQ(Ping::Instance.Get(), nullptr);
    Pinger& first = Place(*world, "first", 1);
    EXPECT_EQ(Ping::Instance->Pong(), 1);
    // Holding replaces the earlier holder without destroying it: the first pinger lives on and is
    // merely no longer reached.
    Pinger& second = Place(*world, "second", 2);
    EXPECT_EQ(Ping::Instance.Get(), static_cast<Ping*>(&second));
    EXPECT_EQ((*Ping::Instance).Pong(), 2);

    world->DestroyImmediate(first.gameObject());  // no longer the holder: changes nothing
    EXPECT_EQ(Ping::Instance->Pong(), 2);
    world->DestroyImmediate(second.gameObject());
    EXPECT_EQ(Ping::Instance.Get(), nullptr);
}

TEST(GameplayCalls, AStrangersReleaseChangesNothingAndAHolderGoneUnreleasedIsNotReached) {
    TestWorld world;
    engine::GameObject& object = world->CreateObject("holder");
    Forgetful& forgetful = object.AddComponent<Forgetful>();
    Ping::Instance.Release(world->CreateObject("stranger").AddComponent<Stranger>());
    EXPECT_EQ(Ping::Instance->Pong(), 7);
    EXPECT_EQ(Ping::Instance.Get(), static_cast<Ping*>(&forgetful));
    world->DestroyImmediate(object);
    // Nobody released the handle, so this null comes from the handle noticing that its holder is
    // gone.
    EXPECT_EQ(Ping::Instance.Get(), nullptr);
}

TEST(GameplayCallsDeathTest, UsingAnInterfaceNobodyHoldsStopsNamingItsImplementerAndPlacer) {
    // The death checks need a process in which nobody holds these handles, and this line makes
    // that visible.
    EXPECT_EQ(RunFlow::Instance.Get(), nullptr);
    // EXPECT_DEATH runs the statement in a child process and matches its error output as a regular
    // expression, hence the escaped parentheses. The message names GameManager, the implementer to
    // look for, and not the RunFlow interface that was used.
    EXPECT_DEATH((void)RunFlow::Instance->StairSize(),
                 "GameManager::Instance was used while no GameManager exists; it is placed by "
                 "the Gameplay scene's \"GameManager\" object \\(BuildGameManager\\)");
    EXPECT_DEATH(GameSpawns::Instance->CreateFadingStair(glm::vec3(0.0f)), "no GameManager exists");
    EXPECT_DEATH(CharacterPickups::Instance->EnableMagnetMode(),
                 "PlayerController::Instance was used while no PlayerController exists; it is "
                 "placed by the Gameplay scene's character \\(BuildCharacter\\)");
}

}  // namespace
}  // namespace game
