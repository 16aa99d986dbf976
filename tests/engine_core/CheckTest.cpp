// The always-on check: a programmer error stops the program with one line that says what and
// where, in every build type, also while a test captures the log.
#include "engine/core/Check.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing_support::TestWorld;

TEST(CheckDeathTest, AFailedCheckPrintsWhatAndWherePastAnyCaptureAndAborts) {
    LogCapture capture;
    Check(true, "never printed");
    EXPECT_DEATH(Check(false, "the sky fell"),
                 "check: error: the sky fell \\(.*CheckTest\\.cpp:[0-9]+\\)");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(CheckDeathTest, AParentCycleIsRefusedInsteadOfLoopingForever) {
    TestWorld world;
    GameObject& root = world->CreateObject("root");
    GameObject& child = world->CreateObject("child", &root.transform());
    GameObject& grandchild = world->CreateObject("grandchild", &child.transform());
    EXPECT_DEATH(root.transform().SetParent(&grandchild.transform(), true),
                 "check: error: SetParent would make a cycle \\(engine/core/Transform\\.cpp:");
    EXPECT_DEATH(child.transform().SetParent(&grandchild.transform(), false),
                 "SetParent would make a cycle");
    // Becoming its own parent is no cycle: nothing happens.
    child.transform().SetParent(&child.transform(), true);
    EXPECT_EQ(child.transform().Parent(), &root.transform());
}

TEST(CheckDeathTest, TheCurrentWorldWithNoWorldStopsInsteadOfReadingPastTheList) {
    ASSERT_FALSE(World::HasCurrent());
    EXPECT_DEATH((void)World::Current(), "check: error: World::Current\\(\\) with no World");
}

Routine WaitingAFrame() {
    co_await NextFrame();
}

TEST(CheckDeathTest, ARoutineResumedWithoutStartRoutineStopsAtItsFirstWait) {
    TestWorld world;  // a World exists, but none started the routine
    Routine routine = WaitingAFrame();
    Routine::Handle coroutine = routine.Release();
    EXPECT_DEATH(coroutine.resume(),
                 "check: error: a routine waits before StartRoutine started it");
    coroutine.destroy();
}

}  // namespace
}  // namespace engine
