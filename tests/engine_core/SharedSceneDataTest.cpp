// Scenes that place the same objects take their values from one shared data file, applied
// before each scene's own file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing_support::TestWorld;

// The component both scenes place. Its zero defaults differ from the values the tests write, so a
// zero means that no file set the field.
class Balance : public ComponentT<Balance> {
public:
    int start = 0;
    int bonus = 0;
    void Fields(FieldVisitor& v) override {
        // Only start is limited, which lets a test make the shared file bad with a value of the
        // right type.
        v("start", start, FieldRange{0, 1000});
        v("bonus", bonus);
    }
};

class SharedSceneData : public ::testing::Test {
protected:
    SharedSceneData() {
        world->Scenes().SetDataFolder(world.DataFolder());
        // Both scenes build the same object and name the same shared file, given without its
        // ".json" ending.
        for (const char* scene : {"SharedTest.First", "SharedTest.Second"}) {
            world->Scenes().Register(
                scene, [](World& w) { w.CreateObject("bank").AddComponent<Balance>(); },
                {"SharedTest.Services"});
        }
    }

    // Takes the name without ".json", like the scene registration, and closes the file before
    // returning.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(world.DataFolder() + "/" + file + ".json") << text;
    }
    // Dereferences both lookups without a check, so call it only after a load that succeeded.
    Balance& Bank() { return *world->Find("bank")->GetComponent<Balance>(); }

    TestWorld world;
};

TEST_F(SharedSceneData, EveryScenePlacingTheObjectReadsTheSharedValues) {
    Write("SharedTest.Services", R"({"bank": {"Balance": {"start": 40}}})");
    // The second load replaces the first scene in the same world, so the shared values must be
    // applied again to a new bank.
    for (const char* scene : {"SharedTest.First", "SharedTest.Second"}) {
        SCOPED_TRACE(scene);
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow(scene, error)) << error;
        EXPECT_EQ(Bank().start, 40);
    }
}

// The shared file sets start to 40 and bonus to 1, then the scene's own file sets bonus to 5.
// Start stays 40 because the second file changes only the fields it names.
TEST_F(SharedSceneData, TheScenesOwnFileComesAfterTheSharedOne) {
    Write("SharedTest.Services", R"({"bank": {"Balance": {"start": 40, "bonus": 1}}})");
    Write("SharedTest.Second", R"({"bank": {"Balance": {"bonus": 5}}})");
    std::string error;
    ASSERT_TRUE(world->Scenes().LoadNow("SharedTest.Second", error)) << error;
    EXPECT_EQ(Bank().start, 40);
    EXPECT_EQ(Bank().bonus, 5);
}

TEST_F(SharedSceneData, ABadSharedFileStopsTheLoadNamingThatFile) {
    // 4000 is above the limit of 1000 for start. The error must name the shared file, not the
    // scene that was asked for.
    Write("SharedTest.Services", R"({"bank": {"Balance": {"start": 4000}}})");
    std::string error;
    EXPECT_FALSE(world->Scenes().LoadNow("SharedTest.First", error));
    EXPECT_THAT(error, HasSubstr("SharedTest.Services.json"));
    EXPECT_THAT(error, HasSubstr("field start"));
    EXPECT_EQ(world->Find("bank"), nullptr) << "nothing of the refused scene is left";
}

// No file is written at all, so this also shows that a scene loads without a data file of its own.
TEST_F(SharedSceneData, AMissingSharedFileLeavesTheDefaults) {
    std::string error;
    ASSERT_TRUE(world->Scenes().LoadNow("SharedTest.First", error)) << error;
    EXPECT_EQ(Bank().start, 0);
}

}  // namespace
}  // namespace engine
