// Frame routines: when each wait resumes, and what ends a routine.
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

// Logs "<label>:<frame>" at its start and after each of `steps` one-frame waits.
Routine CountingFrames(CallLog* log, std::string label, int steps) {
    // Logs before testing for the end, so a routine logs steps + 1 lines: steps 2 gives frames 0,
    // 1 and 2, and steps 0 gives one line and no wait. label is a by-value parameter and so lives
    // in the routine's own frame across waits.
    for (int i = 0;; ++i) {
        log->Add(label + ":" + std::to_string(Time::FrameCount()));
        if (i == steps) {
            break;
        }
        co_await NextFrame();
    }
}

Routine WaitingGame(CallLog* log, float seconds) {
    co_await WaitSeconds(seconds);
    log->Add("game:" + std::to_string(Time::FrameCount()));
}

Routine WaitingReal(CallLog* log, float seconds) {
    co_await WaitRealSeconds(seconds);
    log->Add("real:" + std::to_string(Time::FrameCount()));
}

Routine WaitingFor(CallLog* log, RoutineHandle other) {
    co_await WaitRoutine{other};
    log->Add("joined:" + std::to_string(Time::FrameCount()));
}

class Routines : public probe::ProbeTest {
protected:
    // The routine lines only, without the probe's own callbacks.
    std::vector<std::string> Lines() {
        // log.Take() empties the log, so each call returns the lines since the last one. A line
        // counts as a routine's if it has a colon; the probes' own have a dot instead, as in
        // "body.Awake", and are dropped.
        std::vector<std::string> out;
        for (std::string& line : log.Take()) {
            if (line.find(':') != std::string::npos) {
                out.push_back(std::move(line));
            }
        }
        return out;
    }
};

TEST_F(Routines, StartingRunsAtOnceToTheFirstWaitThenOneStepPerFrame) {
    Probe& p = Make("p");
    RoutineHandle h = p.StartRoutine(CountingFrames(&log, "r", 2));
    EXPECT_THAT(Lines(), ElementsAre("r:0"));
    EXPECT_TRUE(h.IsRunning());
    world.Step(3);
    EXPECT_THAT(Lines(), ElementsAre("r:1", "r:2"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, ARoutineThatNeverWaitsEndsInsideStart) {
    Probe& p = Make("p");
    RoutineHandle h = p.StartRoutine(CountingFrames(&log, "r", 0));
    EXPECT_THAT(Lines(), ElementsAre("r:0"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST_F(Routines, GameTimeWaitsResumeInTheFirstFrameThatReachesThemAndStopWhilePaused) {
    Probe& p = Make("p");
    p.StartRoutine(WaitingGame(&log, 0.5f));   // 30 frames of 1/60 s
    p.StartRoutine(WaitingGame(&log, 0.0f));   // still waits for the next frame
    p.StartRoutine(WaitingReal(&log, 0.25f));  // 15 frames, paused or not
    // Frames 1 to 10 run, 11 to 20 are paused, 21 to 50 run. The real wait ends at frame 15,
    // inside the pause; the half-second game wait has 10 of its 30 frames by the pause and gets
    // the other 20 by frame 40.
    world.Step(10);
    Time::SetPaused(true);
    world.Step(10);
    Time::SetPaused(false);
    world.Step(30);
    EXPECT_THAT(Lines(), ElementsAre("game:1", "real:15", "game:40"));
}

Routine WaitingEndOfFrameTwice(CallLog* log) {
    co_await EndOfFrame();
    log->Add("eof:" + std::to_string(Time::FrameCount()));
    co_await EndOfFrame();  // asked during the end of a frame: the end of the next one
    log->Add("eof:" + std::to_string(Time::FrameCount()));
}

TEST_F(Routines, EndOfFrameResumesAfterRenderingInTheSameFrameAndAgainInTheNext) {
    Probe& p = Make("p");
    p.onUpdate = [&](Probe& self) {
        self.StartRoutine(WaitingEndOfFrameTwice(&log));
        self.onUpdate = nullptr;
    };
    world.Step(3);
    EXPECT_THAT(Lines(), ElementsAre("eof:1", "eof:2"));
}

TEST_F(Routines, WaitRoutineResumesInTheFrameTheOtherOneEnds) {
    Probe& p = Make("p");
    RoutineHandle counting = p.StartRoutine(CountingFrames(&log, "r", 3));
    p.StartRoutine(WaitingFor(&log, counting));
    p.StartRoutine(WaitingFor(&log, RoutineHandle{}));  // nothing to wait for: next frame
    world.Step(5);
    // Both joins come after the counting routine's line of that frame: joined:1 is the empty
    // handle's one-frame wait, and joined:3 follows r:3, where the counting ends.
    EXPECT_THAT(Lines(), ElementsAre("r:0", "r:1", "joined:1", "r:2", "r:3", "joined:3"));
}

TEST_F(Routines, EachWayOfEndingTheOwnerStopsItsRoutinesForGood) {
    struct Case {
        const char* name;
        void (*end)(World&, GameObject& self, GameObject& parent, Probe& owner, RoutineHandle&);
        int framesBeforeTheEnd = 0;  // a deferred destroy lets this frame's step run
    };
    const Case cases[] = {
        {"deactivated", [](World&, GameObject& self, GameObject&, Probe&,
                           RoutineHandle&) { self.SetActive(false); }},
        {"parent deactivated", [](World&, GameObject&, GameObject& parent, Probe&,
                                  RoutineHandle&) { parent.SetActive(false); }},
        {"moved under an inactive parent",
         [](World& w, GameObject& self, GameObject&, Probe&, RoutineHandle&) {
             GameObject& off = w.CreateObject("off");
             off.SetActive(false);
             self.transform().SetParent(&off.transform());
         }},
        {"destroyed at once", [](World& w, GameObject& self, GameObject&, Probe&,
                                 RoutineHandle&) { w.DestroyImmediate(self); }},
        {"parent destroyed at once", [](World& w, GameObject&, GameObject& parent, Probe&,
                                        RoutineHandle&) { w.DestroyImmediate(parent); }},
        {"destroyed at frame end",
         [](World& w, GameObject& self, GameObject&, Probe&, RoutineHandle&) { w.Destroy(self); },
         1},
        {"stopped by handle", [](World&, GameObject&, GameObject&, Probe& owner,
                                 RoutineHandle& h) { owner.StopRoutine(h); }},
        {"all stopped", [](World&, GameObject&, GameObject&, Probe& owner,
                           RoutineHandle&) { owner.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own log and World, not the fixture's, so nothing carries over; the log
        // comes first and so outlives the World that writes to it.
        CallLog lines;
        TestWorld w;
        GameObject& parent = w->CreateObject("parent");
        GameObject& self = w->CreateObject("self", &parent.transform());
        // Some cases destroy self, which leaves the plain reference dangling; this Ref tells later
        // whether it may still be used.
        Ref<GameObject> selfRef(self);
        auto& owner = self.AddComponent<Probe>();
        RoutineHandle h = owner.StartRoutine(CountingFrames(&lines, "r", 100));
        // Kept because stopping by handle empties h, while this copy can still be asked about the
        // routine.
        const RoutineHandle started = h;
        w.Step(2);
        c.end(*w, self, parent, owner, h);
        w.Step(3);
        std::vector<std::string> expected = {"r:0", "r:1", "r:2"};
        // Two steps log r:1 and r:2. World::Destroy() takes effect at the end of a frame, so in
        // that case frame 3 still logs r:3.
        if (c.framesBeforeTheEnd > 0) {
            expected.emplace_back("r:3");
        }
        EXPECT_EQ(lines.Take(), expected);
        EXPECT_FALSE(started.IsRunning());
        // Switching a deactivated object back on does not bring its routines back.
        if (selfRef) {
            // The cases switched off different things, so all are undone: self goes back under
            // parent and both flags go on. The assert makes sure that the silence afterwards is
            // not due to an object that is still inactive.
            self.transform().SetParent(&parent.transform());
            self.SetActive(true);
            parent.SetActive(true);
            ASSERT_TRUE(self.activeInHierarchy());
            w.Step(3);
            EXPECT_THAT(lines.Take(), IsEmpty());
        }
        EXPECT_EQ(w->Routines().RunningCount(), 0u);
    }
}

TEST_F(Routines, DisablingTheComponentAloneLeavesItsRoutinesRunning) {
    Probe& p = Make("p");
    RoutineHandle h = p.StartRoutine(CountingFrames(&log, "r", 100));
    // The object stays active, and it is the object's state, not the component's enabled flag,
    // that routines depend on.
    p.SetEnabled(false);
    world.Step(2);
    EXPECT_THAT(Lines(), ElementsAre("r:0", "r:1", "r:2"));
    EXPECT_TRUE(h.IsRunning());
}

TEST_F(Routines, AnInactiveObjectOrOneBeingDestroyedStartsNothing) {
    Probe& sleeping = Make("sleeping");
    sleeping.gameObject().SetActive(false);
    // A refused start does not run the body to its first wait either: the empty log at the end
    // rules out an "asleep:0".
    EXPECT_FALSE(sleeping.StartRoutine(CountingFrames(&log, "asleep", 5)).IsRunning());

    Probe& dying = Make("dying");
    RoutineHandle fromOnDestroy;
    dying.onDestroy = [&](Probe& self) {
        fromOnDestroy = self.StartRoutine(CountingFrames(&log, "late", 5));
    };
    world->DestroyImmediate(dying.gameObject());
    EXPECT_FALSE(fromOnDestroy.IsRunning());
    world.Step(3);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST_F(Routines, OnDestroyCanStartARoutineOnAnotherObjectThatLivesOn) {
    Probe& keeper = Make("keeper");
    Probe& dying = Make("dying");
    dying.onDestroy = [&](Probe&) { keeper.StartRoutine(CountingFrames(&log, "k", 2)); };
    world->DestroyImmediate(dying.gameObject());
    world.Step(3);
    EXPECT_THAT(Lines(), ElementsAre("k:0", "k:1", "k:2"));
}

Routine Spawning(CallLog* log, Ref<Probe> owner) {
    co_await NextFrame();
    // The child runs to its first wait before StartRoutine() returns, which puts child:1 ahead of
    // parent:1. In frame 2 the child ends and the parent, waiting on it, resumes in that same
    // frame.
    RoutineHandle child = owner->StartRoutine(CountingFrames(log, "child", 1));
    log->Add("parent:" + std::to_string(Time::FrameCount()));
    co_await WaitRoutine{child};
    log->Add("parent:" + std::to_string(Time::FrameCount()));
}

TEST_F(Routines, ARoutineStartedInsideARoutineRunsAtOnceAndThenInItsOwnTurn) {
    Probe& p = Make("p");
    p.StartRoutine(Spawning(&log, &p));
    world.Step(3);
    EXPECT_THAT(Lines(), ElementsAre("child:1", "parent:1", "child:2", "parent:2"));
}

Routine StoppingItself(CallLog* log, Ref<Probe> owner, RoutineHandle* self) {
    // The first wait lets StartRoutine() return, so that *self holds this routine's handle by the
    // time it is used below.
    co_await NextFrame();
    log->Add("before:" + std::to_string(Time::FrameCount()));
    // Stopping the running routine does not cut it off on the spot; it ends at the next co_await,
    // so "after" is never logged.
    owner->StopRoutine(*self);
    co_await NextFrame();
    log->Add("after:" + std::to_string(Time::FrameCount()));
}

Routine DestroyingItsOwner(CallLog* log, Ref<Probe> owner) {
    co_await NextFrame();
    // owner is not followed after this: the Ref points at nothing once the object is destroyed,
    // and following it would end the process.
    owner->gameObject().world().DestroyImmediate(owner->gameObject());
    log->Add("still:" + std::to_string(Time::FrameCount()));  // runs on to the next wait
    co_await NextFrame();
    log->Add("after:" + std::to_string(Time::FrameCount()));
}

TEST_F(Routines, ARoutineEndingItselfOrItsOwnerStopsAtItsNextWait) {
    Probe& p = Make("p");
    RoutineHandle self;
    self = p.StartRoutine(StoppingItself(&log, &p, &self));
    Probe& q = Make("q");
    q.StartRoutine(DestroyingItsOwner(&log, &q));
    world.Step(3);
    EXPECT_THAT(Lines(), ElementsAre("before:1", "still:1"));
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

TEST_F(Routines, AStaleHandleNeverStopsTheRoutineThatReusedItsSlot) {
    Probe& p = Make("p");
    RoutineHandle old = p.StartRoutine(CountingFrames(&log, "old", 1));
    world.Step(2);
    // Started at frame 2, after the old one ended in frame 1, it takes over the freed slot.
    // Stopping through the old handle must leave it alone, so it logs frames 2 to 5.
    RoutineHandle fresh = p.StartRoutine(CountingFrames(&log, "new", 3));
    EXPECT_EQ(fresh.Slot(), old.Slot());
    p.StopRoutine(old);
    world.Step(3);
    EXPECT_THAT(Lines(), ElementsAre("old:0", "old:1", "new:2", "new:3", "new:4", "new:5"));
}

Routine HoldingARef(CallLog* log, Ref<GameObject> target) {
    while (target) {
        co_await NextFrame();
    }
    log->Add("gone:" + std::to_string(Time::FrameCount()));
}

TEST_F(Routines, ARefHeldAcrossWaitsReadsAsNoneOnceItsTargetIsDestroyed) {
    Probe& p = Make("p");
    GameObject& target = world->CreateObject("target");
    p.StartRoutine(HoldingARef(&log, &target));
    world.Step(2);
    world->Destroy(target);
    // Destroy() is called at frame 2 and takes effect at the end of frame 3, after the routine has
    // looked at the target. It finds the target gone in frame 4.
    world.Step(2);
    EXPECT_THAT(Lines(), ElementsAre("gone:4"));
}

TEST_F(Routines, RoutineFramesAreRecycled) {
    Probe& p = Make("p");
    p.StartRoutine(CountingFrames(&log, "warm", 1));
    world.Step(2);
    // The warm-up routine has ended by now and its frame is back for reuse. Each routine below
    // ends within one step, so a single recycled frame can serve all 50 and the count of system
    // allocations must not move.
    std::size_t before = RoutineFramePool::SystemAllocations();
    for (int i = 0; i < 50; ++i) {
        p.StartRoutine(CountingFrames(&log, "r", 1));
        world.Step();
    }
    EXPECT_EQ(RoutineFramePool::SystemAllocations(), before);
}

// A second World created after this one has its own clock, well ahead: the older World's
// routines and the Time they read must still follow the older World.
TEST_F(Routines, WaitsAndTimeFollowTheWorldThatRunsThemWhenANewerWorldExists) {
    World newer;
    // Puts the newer World at frame 600, far from this one's 0, so a read of the wrong clock
    // cannot pass unnoticed.
    for (int i = 0; i < 600; ++i) {
        newer.Step(testing_support::FRAME);
    }
    Probe& p = Make("p");
    float deltaSeen = -1.0f;
    uint64_t frameSeen = 0;
    p.onUpdate = [&](Probe&) {
        deltaSeen = Time::DeltaTime();
        frameSeen = Time::FrameCount();
    };
    p.StartRoutine(WaitingGame(&log, 1.0f));
    p.StartRoutine(WaitingReal(&log, 0.5f));
    p.StartRoutine(CountingFrames(&log, "r", 2));
    Lines();  // the start line reads whichever World is current outside a frame

    world->Step(0.5f / 30.0f);  // a step the newer World never takes
    EXPECT_FLOAT_EQ(deltaSeen, 0.5f / 30.0f);
    EXPECT_EQ(frameSeen, 1u);
    // With the step above, 60 frames in all: the half-second real wait ends at frame 30 and the
    // one-second game wait at frame 60, counted from this World's start, not from the newer one's
    // 600.
    world.Step(59);
    EXPECT_THAT(Lines(), ElementsAre("r:1", "r:2", "real:30", "game:60"));
}

// Logs "end:<label>" when the routine's frame goes, however the routine ends.
struct Farewell {
    CallLog* log;
    std::string label;
    ~Farewell() { log->Add("end:" + label); }
};

Routine WaitingForever(CallLog* log, std::string label) {
    // A local of the routine, so it lives in the routine's frame and its destructor runs when that
    // frame is destroyed. The loop below never ends by itself, so an end line means that the
    // routine was stopped.
    const Farewell farewell{log, std::move(label)};
    while (true) {
        co_await NextFrame();
    }
}

TEST_F(Routines, EndingAnOwnerStopsOnlyItsOwnRoutinesInTheOrderTheyStarted) {
    Probe& p = Make("p");
    Probe& q = Make("q");
    GameObject& both = world->CreateObject("both");
    Probe& first = both.AddComponent<Probe>();
    Probe& second = both.AddComponent<Probe>();
    // The starts of different owners are interleaved, so a stop that took another owner's routine
    // along, or lost the start order within one owner, would show in the end lines.
    p.StartRoutine(WaitingForever(&log, "p1"));
    q.StartRoutine(WaitingForever(&log, "q1"));
    second.StartRoutine(WaitingForever(&log, "second1"));
    p.StartRoutine(WaitingForever(&log, "p2"));
    first.StartRoutine(WaitingForever(&log, "first1"));
    q.StartRoutine(WaitingForever(&log, "q2"));
    p.StartRoutine(WaitingForever(&log, "p3"));
    second.StartRoutine(WaitingForever(&log, "second2"));
    world.Step(2);
    EXPECT_THAT(Lines(), IsEmpty());

    world->DestroyImmediate(p.gameObject());
    EXPECT_THAT(Lines(), ElementsAre("end:p1", "end:p2", "end:p3"));
    // By component, in the object's order, each in its start order.
    both.SetActive(false);
    // second1 was started before first1, yet first1 ends first, since first was added to the
    // object before second.
    EXPECT_THAT(Lines(), ElementsAre("end:first1", "end:second1", "end:second2"));
    world.Step();
    EXPECT_EQ(world->Routines().RunningCount(), 2u);
    q.StopAllRoutines();
    EXPECT_THAT(Lines(), ElementsAre("end:q1", "end:q2"));
    // The owner lists are reused: a new routine of a stopped owner is stopped with it again.
    q.StartRoutine(WaitingForever(&log, "q3"));
    world->Destroy(q.gameObject());
    world.Step();
    EXPECT_THAT(Lines(), ElementsAre("end:q3"));
    EXPECT_EQ(world->Routines().RunningCount(), 0u);
}

// A handle asks the scheduler that started its routine, not whichever World is current, and
// another World's handle never stops a routine of this one.
TEST_F(Routines, AHandleAnswersForItsOwnWorldAndReadsAsEndedOnceThatWorldIsGone) {
    Probe& p = Make("p");
    RoutineHandle mine = p.StartRoutine(CountingFrames(&log, "mine", 5));
    RoutineHandle theirs;
    {
        TestWorld newer;  // now the current World
        Probe& q = newer->CreateObject("q").AddComponent<Probe>();
        theirs = q.StartRoutine(CountingFrames(&log, "theirs", 5));
        // Both routines sit in the same slot number of their own Worlds, so the slot alone cannot
        // tell the handles apart, and a mix-up would stop the wrong routine.
        EXPECT_EQ(theirs.Slot(), mine.Slot());
        EXPECT_TRUE(mine.IsRunning());
        EXPECT_TRUE(theirs.IsRunning());
        // StopRoutine empties the handle it is given: give it copies.
        RoutineHandle copy = theirs;
        p.StopRoutine(copy);
        EXPECT_TRUE(mine.IsRunning());
        EXPECT_TRUE(theirs.IsRunning());
        copy = mine;
        q.StopRoutine(copy);
        EXPECT_TRUE(mine.IsRunning());
    }
    EXPECT_FALSE(theirs.IsRunning());
    EXPECT_TRUE(mine);
    p.StopRoutine(mine);
    EXPECT_FALSE(mine);
}

}  // namespace
}  // namespace engine
