// The steps of one frame, in the order World.h documents, read back from one shared log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using probe::CallLog;
using probe::HookProbe;
using probe::Probe;
using ::testing::ElementsAre;
using testing_support::TestWorld;

// The first line is logged inside StartRoutine, which runs the body up to its first wait. The
// second shows when a one-frame wait resumes.
Routine WaitingOneFrame(CallLog* log) {
    log->Add("routine.first");
    co_await NextFrame();
    log->Add("routine.NextFrame");
}

// The wait is so short that it is over by the next frame, so its place in the log depends on the
// order of the steps and not on the clock.
Routine WaitingGameTime(CallLog* log) {
    co_await WaitSeconds(0.001f);
    log->Add("routine.WaitSeconds");
}

// Resumes after Render in the very frame that started it, unlike the two routines above.
Routine WaitingEndOfFrame(CallLog* log) {
    co_await EndOfFrame();
    log->Add("routine.EndOfFrame");
}

class FrameOrder : public ::testing::Test {
protected:
    FrameOrder() : hooks(log) {
        world->SetHooks(&hooks);
        world->Scenes().SetDataFolder(world.DataFolder());
        world->Scenes().Register("CoreTest.FrameOrder", [this](World& w) {
            w.CreateObject("next").AddComponent<Probe>(log, "next");
        });
    }
    // The hooks member is declared after the world and so destroyed before it. The world must let
    // go of the pointer first, or its own teardown could reach a dead object.
    ~FrameOrder() override { world->SetHooks(nullptr); }

    // Two probes whose trigger volumes overlap from the start.
    void AddTouchingPair() {
        // Neither object is moved, so both boxes share one place and the contact is found in the
        // first frame.
        for (const char* name : {"a", "b"}) {
            GameObject& go = world->CreateObject(name);
            go.AddComponent<Probe>(log, name);
            go.AddComponent<BoxCollider>().isTrigger = true;
        }
    }

    // Declared first so that it is destroyed last: probes still log while the world is torn down.
    CallLog log;
    TestWorld world;
    HookProbe hooks;
};

TEST_F(FrameOrder, StartsContactsUpdatesRoutinesRenderThenTheEndOfFrameSteps) {
    AddTouchingPair();
    GameObject& victim = world->CreateObject("victim");
    victim.AddComponent<Probe>(log, "victim");
    GameObject& driver = world->CreateObject("driver");
    auto& d = driver.AddComponent<Probe>(log, "driver");
    // Spreads the work over two frames. The first Update starts the three routines and asks for
    // the victim's destruction, then puts a second hook in its own place, which requests the scene
    // in the next frame.
    d.onUpdate = [&](Probe& self) {
        self.StartRoutine(WaitingOneFrame(&log));
        self.StartRoutine(WaitingGameTime(&log));
        self.StartRoutine(WaitingEndOfFrame(&log));
        self.gameObject().world().Destroy(victim);
        self.onUpdate = [&](Probe& me) {
            me.gameObject().world().Scenes().LoadScene("CoreTest.FrameOrder");
        };
    };
    log.Take();

    world.Step();
    EXPECT_THAT(log.Take(),
                ElementsAre("hooks.PollInput", "a.Start", "b.Start", "victim.Start", "driver.Start",
                            "a.OnTriggerEnter(b)", "b.OnTriggerEnter(a)", "a.Update", "b.Update",
                            "victim.Update", "driver.Update", "routine.first", "hooks.Render",
                            "routine.EndOfFrame", "victim.OnDisable", "victim.OnDestroy",
                            "hooks.EndOfFrame"));

    world.Step();
    // The load requested in Update waits until after Render. The old objects are then ended one
    // after another and the new scene wakes, all before the closing hook. No OnTriggerEnter
    // appears again, since the pair has been touching since the frame before.
    EXPECT_THAT(
        log.Take(),
        ElementsAre("hooks.PollInput", "a.Update", "b.Update", "driver.Update", "routine.NextFrame",
                    "routine.WaitSeconds", "hooks.Render", "hooks.BeforeSceneUnload", "a.OnDisable",
                    "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "driver.OnDisable",
                    "driver.OnDestroy", "next.Awake", "next.OnEnable", "hooks.EndOfFrame"));

    // The new scene's probe woke at the end of the last frame, so this is the first one in which
    // it can start.
    world.Step();
    EXPECT_THAT(log.Take(), ElementsAre("hooks.PollInput", "next.Start", "next.Update",
                                        "hooks.Render", "hooks.EndOfFrame"));
}

// The timed wait is started first on purpose, and the one-frame wait must still resume ahead of
// it. The text logged before the first wait is missing below because StartRoutine had already
// written it when the log was emptied.
TEST_F(FrameOrder, OneFrameWaitsResumeBeforeTimedWaitsWhateverTheirStartOrder) {
    GameObject& go = world->CreateObject("driver");
    auto& d = go.AddComponent<Probe>(log, "driver");
    d.StartRoutine(WaitingGameTime(&log));
    d.StartRoutine(WaitingOneFrame(&log));
    log.Take();
    world.Step();
    EXPECT_THAT(log.Take(),
                ElementsAre("hooks.PollInput", "driver.Start", "driver.Update", "routine.NextFrame",
                            "routine.WaitSeconds", "hooks.Render", "hooks.EndOfFrame"));
}

TEST_F(FrameOrder, AComponentCreatedDuringUpdatesStartsAndUpdatesFromTheNextFrame) {
    GameObject& go = world->CreateObject("maker");
    auto& maker = go.AddComponent<Probe>(log, "maker");
    maker.onUpdate = [&](Probe& self) {
        self.gameObject().world().CreateObject("made").AddComponent<Probe>(log, "made");
        self.onUpdate = nullptr;
    };
    log.Take();
    // Two frames share one log, and the second hooks.PollInput marks where the next begins. The
    // made probe wakes inside the first frame but has its Start and Update only after that mark.
    world.Step(2);
    EXPECT_THAT(
        log.Take(),
        ElementsAre("hooks.PollInput", "maker.Start", "maker.Update", "made.Awake", "made.OnEnable",
                    "hooks.Render", "hooks.EndOfFrame", "hooks.PollInput", "made.Start",
                    "maker.Update", "made.Update", "hooks.Render", "hooks.EndOfFrame"));
}

TEST_F(FrameOrder, TimeAdvancesBeforeAnyComponentRunsAndPausingStopsOnlyGameTime) {
    GameObject& go = world->CreateObject("clock");
    auto& p = go.AddComponent<Probe>(log, "clock");
    std::vector<double> gameTimes;
    std::vector<uint64_t> frames;
    // One callback serves both Start and Update, so frame 1 gives two samples and frames 2 and 3
    // one each: four in all, with frame counts 1, 1, 2, 3.
    p.onStart = p.onUpdate = [&](Probe&) {
        gameTimes.push_back(Time::GameTimeExact());
        frames.push_back(Time::FrameCount());
    };
    world.Step();  // Start and Update of frame 1
    Time::SetPaused(true);
    // Pausing does not stop the frames: Update still runs and the frame count goes up, while
    // DeltaTime is 0 and real time moves on.
    world.Step();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::RealDeltaTime(), testing_support::FRAME);
    Time::SetPaused(false);
    world.Step();
    // Stops the test here if samples are missing, as the lines below index up to 3.
    ASSERT_EQ(gameTimes.size(), 4u);
    EXPECT_NEAR(gameTimes[0], testing_support::FRAME, 1e-9);
    EXPECT_EQ(gameTimes[1], gameTimes[0]);
    EXPECT_EQ(gameTimes[2], gameTimes[1]);
    // Three frames ran and one was paused, so game time stands at two frame lengths and real time
    // at three.
    EXPECT_NEAR(gameTimes[3], 2 * testing_support::FRAME, 1e-7);
    EXPECT_NEAR(Time::RealTimeExact(), 3 * testing_support::FRAME, 1e-7);
    EXPECT_THAT(frames, ElementsAre(1u, 1u, 2u, 3u));
}

}  // namespace
}  // namespace engine
