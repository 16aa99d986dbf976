/*
 * Checks how raw pointer and key events turn into what a frame can read: down and up edges that
 * last one frame, and a held state that lasts until release. Most tests drive an Input directly,
 * calling BeginFrame to end the previous frame's edges and then feeding the new events, in that
 * order. The last test goes the long way round, with scripted events passing through a world's
 * hooks and being read back through the static functions.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/ScriptedPointer.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::Key;

// What happens to the pointer between two frames, in order.
enum class Ev { Press, Release, Move, LoseFocus };

// One frame's three answers. They are independent: all three can be true in the same frame.
struct Reading {
    bool down;
    bool held;
    bool up;
};

// One row of the pointer table. Both lists are indexed by frame number, so they need the same
// length.
struct EdgeCase {
    std::string name;
    std::vector<std::vector<Ev>> frames;  // events fed before each frame
    std::vector<Reading> expected;        // what that frame reads
};

// Turns a table entry into a call on the input. Each kind has its own position, but the edge table
// does not check positions.
void Feed(Input& input, Ev ev) {
    switch (ev) {
        case Ev::Press:
            input.PointerPress({10, 20});
            break;
        case Ev::Release:
            input.PointerRelease({30, 40});
            break;
        case Ev::Move:
            input.PointerMove({50, 60});
            break;
        case Ev::LoseFocus:
            // Losing focus is fed as a release of everything, since the real release may go to
            // another window.
            input.ReleaseAll();
            break;
    }
}

TEST(Input, PointerEdgesLastOneFrameAndHeldFollowsTheButton) {
    // In the third case, frame 1 gets a release and then a press. It reads down, held and up all
    // true: both edges happened, and the last event left the button down. In the second case the
    // order is reversed, so both edges show but held is false.
    const std::vector<EdgeCase> cases = {
        {"press, hold, release",
         {{Ev::Press}, {}, {Ev::Move}, {Ev::Release}, {}},
         {{true, true, false},
          {false, true, false},
          {false, true, false},
          {false, false, true},
          {false, false, false}}},
        {"press and release between the same two frames",
         {{Ev::Press, Ev::Release}, {}},
         {{true, false, true}, {false, false, false}}},
        {"release and press again between two frames",
         {{Ev::Press}, {Ev::Release, Ev::Press}, {}},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"a second press while held is no new press",
         {{Ev::Press}, {Ev::Press}},
         {{true, true, false}, {false, true, false}}},
        {"a release without a press is nothing",
         {{Ev::Release}, {Ev::Move}},
         {{false, false, false}, {false, false, false}}},
        {"losing focus lets a held pointer go",
         {{Ev::Press}, {Ev::LoseFocus}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input for each case, so a button left down by one cannot change the next.
        Input input;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            // Must come before the events. Called after them, it would wipe the very edges this
            // frame is to read.
            input.BeginFrame();
            for (Ev ev : c.frames[f]) {
                Feed(input, ev);
            }
            SCOPED_TRACE("frame " + std::to_string(f));
            EXPECT_EQ(input.PointerDown(), c.expected[f].down);
            EXPECT_EQ(input.PointerHeld(), c.expected[f].held);
            EXPECT_EQ(input.PointerUp(), c.expected[f].up);
        }
    }
}

// Presses and releases carry a position too, so a tap without any move before it is still read in
// the right place.
TEST(Input, PositionFollowsEveryPointerEvent) {
    Input input;
    input.PointerMove({5, 6});
    EXPECT_EQ(input.Position(), glm::vec2(5, 6));
    input.PointerPress({10, 20});
    EXPECT_EQ(input.Position(), glm::vec2(10, 20));
    input.PointerRelease({30, 40});
    EXPECT_EQ(input.Position(), glm::vec2(30, 40));
}

TEST(Input, KeysPressOnceAndHoldUntilReleased) {
    Input input;
    input.BeginFrame();
    input.KeyPress(Key::Left);
    EXPECT_TRUE(input.KeyPressed(Key::Left));
    EXPECT_TRUE(input.KeyHeld(Key::Left));
    EXPECT_FALSE(input.KeyHeld(Key::Right));

    // The key was not released, so this second press must leave it held without reporting a new
    // press.
    input.BeginFrame();
    input.KeyPress(Key::Left);  // the system's key repeat
    EXPECT_FALSE(input.KeyPressed(Key::Left));
    EXPECT_TRUE(input.KeyHeld(Key::Left));

    input.BeginFrame();
    input.KeyRelease(Key::Left);
    EXPECT_FALSE(input.KeyHeld(Key::Left));

    // ReleaseAll lets go of keys as well as the pointer.
    input.KeyPress(Key::Space);
    input.ReleaseAll();
    EXPECT_FALSE(input.KeyHeld(Key::Space));
}

// The static functions take no world, so they must find the Input service of the current one.
// Comparing the two addresses below confirms it is the same object.
TEST(Input, StaticReadsActOnTheCurrentWorld) {
    testing_support::TestWorld world;
    engine::ScriptedPointer pointer;
    world->SetHooks(&pointer);
    // The first argument is the frame in which the event arrives: press and Enter in the first
    // step, release in the second. Enter is not released, so it still reads as held at the end.
    pointer.Press(1, {100, 200}).KeyPress(1, Key::Enter).Release(2, {110, 210});

    world.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 200));
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    EXPECT_TRUE(Input::GetKey(Key::Enter));
    EXPECT_EQ(&Input::Current(), &world->Service<Input>());

    world.Step();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
    EXPECT_TRUE(Input::GetKey(Key::Enter));
    // The pointer script was declared after the world and is destroyed before it, so it is
    // detached first.
    world->SetHooks(nullptr);
}

}  // namespace
