// Which components the frame updateLog: only types with an Update of their own are walked, in
// execution order and then creation order, however the others lie between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

std::vector<std::string>* updateLog = nullptr;

class NoUpdate final : public ComponentT<NoUpdate> {};

class UpdatingBase : public Component {
public:
    std::string label;
    void Update() override { updateLog->push_back(label); }
};
class InheritsUpdate final : public ComponentT<InheritsUpdate, UpdatingBase> {};

class EarlyUpdate final : public ComponentT<EarlyUpdate> {
public:
    std::string label;
    [[nodiscard]] int ExecutionOrder() const override { return -5; }
    void Update() override { updateLog->push_back(label); }
};

TEST(UpdateList, OnlyTypesWithAnUpdateOfTheirOwnOrAnInheritedOneHaveOne) {
    EXPECT_FALSE(NoUpdate().HasUpdate());
    EXPECT_TRUE(InheritsUpdate().HasUpdate());
    EXPECT_TRUE(EarlyUpdate().HasUpdate());
}

TEST(UpdateList, UpdatesRunByExecutionOrderThenCreationAmongComponentsThatHaveNone) {
    std::vector<std::string> log;
    updateLog = &log;
    TestWorld world;
    GameObject& a = world->CreateObject("a");
    a.AddComponent<NoUpdate>();
    a.AddComponent<InheritsUpdate>().label = "tick a";
    GameObject& b = world->CreateObject("b");
    b.AddComponent<EarlyUpdate>().label = "early b";
    b.AddComponent<NoUpdate>();
    b.AddComponent<InheritsUpdate>().label = "tick b";
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"early b", "tick a", "tick b"}));

    // Gone and switched-off components drop out; one added later comes in its place.
    log.clear();
    world->DestroyImmediate(a);
    b.GetComponent<InheritsUpdate>()->SetEnabled(false);
    GameObject& c = world->CreateObject("c");
    c.AddComponent<EarlyUpdate>().label = "early c";
    c.AddComponent<InheritsUpdate>().label = "tick c";
    world.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"early b", "early c", "tick c", "early b", "early c",
                                             "tick c"}));
    updateLog = nullptr;
}

}  // namespace
}  // namespace engine
