// Loading scenes by name: what ends, what lives on, and what a failed load says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Fields.h"
#include "engine/core/SceneData.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using probe::CallLog;
using probe::HookProbe;
using probe::Probe;
using probe::Ticking;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::TestWorld;

// A component with scene-set values.
class Tuned : public ComponentT<Tuned> {
public:
    // The defaults are values the data files here don't use for the same field, so a test can tell
    // a value that was read from one that was left alone.
    float speed = 2.5f;
    int lives = 3;
    int bonus = 0;
    // Ties each JSON field name to its member. The range on lives refuses 12, while bonus has no
    // range, so an oversized bonus can only be refused for not fitting in an int.
    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("lives", lives, FieldRange{1, 9});
        v("bonus", bonus);
    }
    // Copies speed at the moment of waking. If file values were applied after Awake, speed would
    // read 7.5 but this copy would still hold 2.5.
    void Awake() override { speedAtAwake = speed; }
    // Neither the default nor a file value, so -1 would mean that Awake did not run.
    float speedAtAwake = -1.0f;
};

// Gives each test its own world with one registered scene, "CoreTest.Level", and a log that probes
// and frame hooks write to in order. Tests queue a load with LoadScene and step a frame, or load
// at once with LoadNow.
class SceneLoading : public ::testing::Test {
protected:
    SceneLoading() : hooks(log) {
        world->Scenes().SetDataFolder(world.DataFolder());
        world->SetHooks(&hooks);
        // The builder runs at each load, not here, and captures the fixture so that new probes can
        // reach the log. The inactive "spare" has no probe: it shows up in the object count but
        // not in the log.
        world->Scenes().Register("CoreTest.Level", [this](World& w) {
            GameObject& level = w.CreateObject("level");
            level.AddComponent<Probe>(log, "level");
            level.AddComponent<Tuned>();
            w.CreateObject("spare").SetActive(false);
        });
    }
    // Members are destroyed in reverse order, so hooks goes before world. Detaching it first keeps
    // the world from holding a pointer to a dead object.
    ~SceneLoading() override { world->SetHooks(nullptr); }

    // Replaces the scene's data file. The temporary stream closes at the end of the statement, so
    // the text is on disk before a following load reads it.
    void WriteData(const std::string& text) {
        std::ofstream(world.DataFolder() + "/CoreTest.Level.json") << text;
    }

    // Declared first because hooks is constructed from it, and destroyed last so that probes can
    // still write while the world goes down.
    CallLog log;
    TestWorld world;
    HookProbe hooks;
};

// Follows one load through three stages: the frame in which it is asked for, the first frame of
// the new scene, and a reload of the same scene.
TEST_F(SceneLoading, KeptObjectsLiveOnWhileSceneObjectsAndTheirRoutinesEnd) {
    Probe& scene = world->CreateObject("scene").AddComponent<Probe>(log, "scene");
    Probe& kept = world->CreateObject("kept").AddComponent<Probe>(log, "kept");
    Probe& keptChild =
        world->CreateObject("keptChild", &kept.transform()).AddComponent<Probe>(log, "keptChild");
    world->DontDestroyOnLoad(keptChild.gameObject());  // keeps its whole root
    scene.StartRoutine(Ticking(&log, "scene.tick"));
    kept.StartRoutine(Ticking(&log, "kept.tick"));
    // A Ref turns false once its object is gone, so it can be tested after the unload, when the
    // plain reference scene must not be used.
    Ref<GameObject> sceneRef(scene.gameObject());
    world.Step();
    // Throws away the lines from waking and starting, leaving only the load frame for the next
    // check.
    log.Take();

    world->Scenes().LoadScene("CoreTest.Level");
    // LoadScene only queues the request. The old scene still gets its whole frame before it is
    // replaced.
    EXPECT_TRUE(world->Scenes().LoadPending());
    world.Step();
    // The old scene updates, ticks and renders once more; the unload comes after Render and the
    // new objects wake before EndOfFrame. Kept objects get neither OnDisable nor OnDestroy, and
    // level.Start is not in this frame.
    EXPECT_THAT(log.Take(),
                ElementsAre("hooks.PollInput", "scene.Update", "kept.Update", "keptChild.Update",
                            "scene.tick", "kept.tick", "hooks.Render", "hooks.BeforeSceneUnload",
                            "scene.OnDisable", "scene.OnDestroy", "level.Awake", "level.OnEnable",
                            "hooks.EndOfFrame"));
    EXPECT_FALSE(sceneRef);
    EXPECT_EQ(world->Scenes().ActiveSceneName(), "CoreTest.Level");
    EXPECT_FALSE(world->Scenes().LoadFailed());

    world.Step();
    // Start runs at the beginning of the level's first full frame. Its Update follows those of the
    // kept objects, which were created earlier, and of the two routines only kept.tick is left.
    EXPECT_THAT(log.Take(),
                ElementsAre("hooks.PollInput", "level.Start", "kept.Update", "keptChild.Update",
                            "level.Update", "kept.tick", "hooks.Render", "hooks.EndOfFrame"));

    // Loading the same scene again replaces it with a fresh copy.
    Ref<GameObject> firstLevel(world->Find("level"));
    world->Scenes().LoadScene("CoreTest.Level");
    world.Step();
    // The old Ref is false although an object called "level" exists again, which proves a new
    // object rather than a reused one.
    EXPECT_FALSE(firstLevel);
    EXPECT_NE(world->Find("level"), nullptr);
    EXPECT_NE(world->Find("kept"), nullptr);
    // If the first level and spare had stayed behind, the count would be 6.
    EXPECT_EQ(world->ObjectCount(), 4u);  // kept, keptChild, level, spare
}

TEST_F(SceneLoading, ADeferredDestroyAskedForDuringTheUnloadIsNotLost) {
    Probe& kept = world->CreateObject("kept").AddComponent<Probe>(log, "kept");
    world->DontDestroyOnLoad(kept.gameObject());
    Probe& scene = world->CreateObject("scene").AddComponent<Probe>(log, "scene");
    // The destroy is asked for from inside the unload, against an object that outlives that
    // unload. A world that cleared its list of waiting destroys along with the old scene would
    // forget it.
    scene.onDestroy = [&](Probe& self) { self.gameObject().world().Destroy(kept.gameObject()); };
    Ref<GameObject> keptRef(kept.gameObject());
    world->Scenes().LoadScene("CoreTest.Level");
    // The first frame ends with the load, which runs onDestroy. The second gives the deferred
    // destroy a frame in which to happen.
    world.Step(2);
    EXPECT_FALSE(keptRef);
}

TEST_F(SceneLoading, DataFileValuesAreSetBeforeAwakeAndMissingOnesKeepTheirDefaults) {
    WriteData(R"({ "level": { "Tuned": { "speed": 7.5 } } })");
    std::string error;
    // LoadNow needs no frame step. The assertion stops the test here on failure, since the lines
    // below use the found object without a null check.
    ASSERT_TRUE(world->Scenes().LoadNow("CoreTest.Level", error)) << error;
    const Tuned* tuned = world->Find("level")->GetComponent<Tuned>();
    EXPECT_EQ(tuned->speed, 7.5f);
    EXPECT_EQ(tuned->speedAtAwake, 7.5f);
    EXPECT_EQ(tuned->lives, 3);
}

// Tries both ways of loading: LoadNow reports through its return value and the error text,
// LoadScene through LoadFailed and LastError after the frame.
TEST_F(SceneLoading, AnUnknownSceneIsAnErrorThatLeavesTheCurrentSceneAlone) {
    Probe& scene = world->CreateObject("scene").AddComponent<Probe>(log, "scene");
    Ref<GameObject> sceneRef(scene.gameObject());
    std::string error;
    EXPECT_FALSE(world->Scenes().LoadNow("NoSuchScene", error));
    EXPECT_THAT(error, HasSubstr("NoSuchScene"));
    EXPECT_THAT(error, HasSubstr("CoreTest.Level"));  // the known ones are listed
    EXPECT_TRUE(sceneRef);

    // The unknown name is accepted at this point; the failure shows only once the frame has tried
    // the load.
    world->Scenes().LoadScene("NoSuchScene");
    world.Step();
    EXPECT_TRUE(world->Scenes().LoadFailed());
    EXPECT_THAT(world->Scenes().LastError(), HasSubstr("NoSuchScene"));
    EXPECT_TRUE(sceneRef);
}

// Registrations and folders belong to one world's scene manager, so tests with several worlds
// don't affect each other. The second world was given no folder and reports the one beside the
// program.
TEST_F(SceneLoading, EachWorldKnowsOnlyTheScenesAndTheDataFolderItWasGiven) {
    TestWorld other;
    EXPECT_TRUE(world->Scenes().IsRegistered("CoreTest.Level"));
    EXPECT_FALSE(other->Scenes().IsRegistered("CoreTest.Level"));
    EXPECT_EQ(other->Scenes().DataFolder(), SceneManager::FolderBesideProgram());
    EXPECT_EQ(world->Scenes().DataFolder(), world.DataFolder());
    std::string error;
    EXPECT_FALSE(other->Scenes().LoadNow("CoreTest.Level", error));
    EXPECT_THAT(error, HasSubstr("no scene named 'CoreTest.Level'"));
}

TEST_F(SceneLoading, ABadDataFileStopsTheLoadWithOneMessageAndWakesNothing) {
    WriteData(R"({ "level": { "Tuned": { "speed": "fast" } } })");
    world->Scenes().LoadScene("CoreTest.Level");
    log.Take();
    world.Step();
    EXPECT_TRUE(world->Scenes().LoadFailed());
    const std::string& error = world->Scenes().LastError();
    // The pieces are looked for one by one: file, object, component, field, what was expected and
    // what was found. The wording between them may change without breaking the test.
    for (const char* part :
         {"CoreTest.Level.json", "'level'", "Tuned", "speed", "a number", "\"fast\""}) {
        EXPECT_THAT(error, HasSubstr(part));
    }
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // The level's probe starts its lines with "level.", so a single such line would mean that an
    // object of the refused scene had run a callback.
    for (const std::string& line : log.Take()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("level."))) << line;
    }
    EXPECT_EQ(world->Find("level"), nullptr);

    // A good file later loads again, and the failure is over.
    WriteData(R"({ "level": { "Tuned": { "lives": 5 } } })");
    world->Scenes().LoadScene("CoreTest.Level");
    world.Step();
    EXPECT_FALSE(world->Scenes().LoadFailed());
    ASSERT_NE(world->Find("level"), nullptr);
    EXPECT_EQ(world->Find("level")->GetComponent<Tuned>()->lives, 5);
}

TEST_F(SceneLoading, AFileIsParsedOnceAndAgainOnlyWhenItChanges) {
    WriteData(R"({ "level": { "Tuned": { "lives": 5 } } })");
    const std::string path = world.DataFolder() + "/CoreTest.Level.json";
    // The address stands for the parsed copy: getting the same address back shows that the cached
    // document was handed out again.
    const nlohmann::json* first = &ParsedSceneFile(path);
    EXPECT_EQ(&ParsedSceneFile(path), first);
    std::string error;
    ASSERT_TRUE(world->Scenes().LoadNow("CoreTest.Level", error)) << error;
    // Loading the scene did not replace the cached document either, as the file had not changed.
    EXPECT_EQ(&ParsedSceneFile(path), first);
    // Same size, new value: still noticed.
    WriteData(R"({ "level": { "Tuned": { "lives": 6 } } })");
    ASSERT_TRUE(world->Scenes().LoadNow("CoreTest.Level", error)) << error;
    EXPECT_EQ(world->Find("level")->GetComponent<Tuned>()->lives, 6);
}

TEST_F(SceneLoading, NestingDeeperThanAnySceneNeedsIsRefusedByLine) {
    WriteData("{\n" + std::string(MAX_SCENE_DATA_DEPTH, '[') +
              std::string(MAX_SCENE_DATA_DEPTH, ']') + "}");
    std::string error;
    EXPECT_FALSE(world->Scenes().LoadNow("CoreTest.Level", error));
    EXPECT_THAT(error, HasSubstr("CoreTest.Level.json: line 2: nested more than 64 levels"));
    // Exactly the limit is still read (and then refused as data, not as nesting).
    WriteData("{ \"level\": " + std::string(MAX_SCENE_DATA_DEPTH - 1, '[') +
              std::string(MAX_SCENE_DATA_DEPTH - 1, ']') + "}");
    EXPECT_FALSE(world->Scenes().LoadNow("CoreTest.Level", error));
    EXPECT_THAT(error, HasSubstr("an object of components"));
}

// Each case pairs a file's text with pieces that must all appear in the error, so a message has to
// say both what is wrong and where.
TEST_F(SceneLoading, EachKindOfBadFileNamesWhatIsWrongAndWhere) {
    struct Case {
        const char* file;
        std::vector<const char*> parts;
    };
    // Some numbers are chosen to look valid if cut down. 4294967297 is 2^32 + 1 and would become 1
    // in 32 bits, inside the allowed 1 to 9; 18446744073709551615 is 2^64 - 1 and would wrap to
    // -1. The size check therefore has to see the full number before any conversion.
    const Case cases[] = {
        {R"({ "level": { "Tuned": { "sped": 1 } } })",
         {"'level'", "Tuned", "sped", "unknown", "speed"}},
        {R"({ "nobody": { "Tuned": {} } })", {"'nobody'", "no object"}},
        {R"({ "level": { "Missing": {} } })", {"'level'", "Missing", "Probe", "Tuned"}},
        {R"({ "level": { "Tuned": { "lives": 12 } } })", {"lives", "[1, 9]", "12"}},
        {R"({ "level": { "Tuned": { "lives": 2.5 } } })", {"lives", "whole number", "2.5"}},
        {R"({ "level": { "Tuned": { "lives": 4294967297 } } })", {"lives", "32 bits"}},
        // Too big for 64 signed bits: must not wrap round to a small number.
        {R"({ "level": { "Tuned": { "bonus": 18446744073709551615 } } })", {"bonus", "32 bits"}},
        {R"({ "level": { "Tuned": 3 } })", {"Tuned", "an object of fields", "3"}},
        {R"({ "level": [] })", {"'level'", "an object of components", "[]"}},
        {R"([1, 2])", {"top level", "[1,2]"}},
        {R"({ "level": )", {"not valid JSON"}},
        // Too large for a double: refused by the parser itself, still named like any bad value.
        {R"({ "level": { "Tuned": { "speed": 1e400 } } })",
         {"object 'level', component Tuned, field speed: expected a finite number, found 1e400"}},
        {R"({ "level": { "Tuned": { "speed": [1, {"a": [2, -1e400]}] } } })",
         {"field speed[1].a[1]: expected a finite number, found -1e400"}},
        {R"([0, 1e400])", {"top level: expected a finite number"}},
        {"", {"is empty"}},
        {"\t\n", {"is empty"}},
        // Brackets inside texts do not count.
        {R"({ "level": { "Tuned": { "name": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[" } } })",
         {"name", "unknown"}},
    };
    // All cases share one world, so each refused load must also leave nothing behind for the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteData(c.file);
        std::string error;
        EXPECT_FALSE(world->Scenes().LoadNow("CoreTest.Level", error));
        EXPECT_THAT(error, HasSubstr("CoreTest.Level.json"));
        for (const char* part : c.parts) {
            EXPECT_THAT(error, HasSubstr(part));
        }
        EXPECT_EQ(world->Find("level"), nullptr);
    }
}

}  // namespace
}  // namespace engine
