/*
 * Checks that pointer events queued by frame number show up in Input at the right frame. The
 * fixture installs a ScriptedPointer as the world's hooks, a test queues events and steps the
 * world, and a probe component samples the pointer in each Update. Sample i therefore belongs to
 * frame i + 1. The last test chains the pointer in front of other hooks and counts what gets
 * through.
 */
#include "engine/backends/headless/ScriptedPointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;

// Notes what the pointer reads in each Update.
class PointerProbe : public engine::ComponentT<PointerProbe> {
public:
    struct Sample {
        bool down, held, up;
        glm::vec2 position;
    };
    void Update() override {
        samples.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                           Input::PointerPosition()});
    }
    std::vector<Sample> samples;
};

class ScriptedPointerTest : public ::testing::Test {
protected:
    ScriptedPointerTest() : probe(world->CreateObject("probe").AddComponent<PointerProbe>()) {
        world->SetHooks(&pointer);
    }
    // Members are destroyed in reverse order, so the pointer goes before the world; unhooking it
    // first keeps the world from holding a dangling pointer.
    ~ScriptedPointerTest() override { world->SetHooks(nullptr); }

    testing_support::TestWorld world;
    engine::ScriptedPointer pointer;
    PointerProbe& probe;
};

TEST_F(ScriptedPointerTest, DragMovesInEqualStepsBetweenPressAndRelease) {
    pointer.Press(1, {100, 500}).Drag(2, {100, 500}, {400, 500}, 3).Release(5, {400, 500});
    world.Step(6);
    ASSERT_EQ(probe.samples.size(), 6u);
    // The drag covers 300 units in 3 steps of 100, one in each of frames 2 to 4. The release in
    // frame 5 is at the same place, and frame 6 keeps the last position.
    const float xs[] = {100, 200, 300, 400, 400, 400};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(probe.samples[i].position.x, xs[i]) << "frame " << i + 1;
    }
    EXPECT_TRUE(probe.samples[0].down);
    EXPECT_TRUE(probe.samples[3].held);
    EXPECT_TRUE(probe.samples[4].up);
    EXPECT_FALSE(probe.samples[5].held || probe.samples[5].up);
    EXPECT_TRUE(pointer.Done());
}

TEST_F(ScriptedPointerTest, TapIsPressedAndReleasedInOneFrame) {
    pointer.Tap(2, {50, 60});
    world.Step(3);
    EXPECT_FALSE(probe.samples[0].down);
    EXPECT_TRUE(probe.samples[1].down && probe.samples[1].up);
    // Held describes the state after the frame's events, so a press and release within one frame
    // leave it false while down and up are both true.
    EXPECT_FALSE(probe.samples[1].held);
    EXPECT_FALSE(probe.samples[2].down || probe.samples[2].up);
}

TEST_F(ScriptedPointerTest, EventsQueuedForAPastFrameComeAtTheNextPoll) {
    world.Step(3);
    // Frame 1 is already over, so the press must arrive in the fourth frame, which is the last
    // sample.
    pointer.Press(1, {7, 8});
    world.Step();
    EXPECT_TRUE(probe.samples.back().down);
    EXPECT_EQ(probe.samples.back().position, glm::vec2(7, 8));
}

TEST_F(ScriptedPointerTest, ForwardsTheOtherHooks) {
    struct CountingHooks : engine::FrameHooks {
        int polls = 0, renders = 0, ends = 0;
        void PollInput() override { ++polls; }
        void Render() override { ++renders; }
        void EndOfFrame() override { ++ends; }
    } counting;
    engine::ScriptedPointer chained(&counting);
    world->SetHooks(&chained);
    // Frames are counted from 1, so frameCount + 1 names the next frame to run, here the one that
    // gives samples[0].
    chained.Press(world->Clock().frameCount + 1, {1, 2});
    world.Step(2);
    EXPECT_EQ(counting.polls, 2);
    EXPECT_EQ(counting.renders, 2);
    EXPECT_EQ(counting.ends, 2);
    EXPECT_TRUE(probe.samples[0].down);
}

}  // namespace
