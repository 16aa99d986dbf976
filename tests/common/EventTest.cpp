// The class-wide event: order, changes while raising, scoped connections.
#include "common/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using ::testing::ElementsAre;

TEST(Event, ListenersHearEveryRaiseInTheOrderTheySubscribed) {
    Event<int> scoreUpdated;
    std::vector<std::string> heard;
    // The connections are kept in variables because a listener lasts as long as its connection
    // does.
    EventConnection a =
        scoreUpdated.Subscribe([&](int v) { heard.push_back("a" + std::to_string(v)); });
    EventConnection b =
        scoreUpdated.Subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); });
    EventConnection c =
        scoreUpdated.Subscribe([&](int v) { heard.push_back("c" + std::to_string(v)); });
    scoreUpdated.Raise(1);
    b.Disconnect();
    scoreUpdated.Raise(2);
    EXPECT_THAT(heard, ElementsAre("a1", "b1", "c1", "a2", "c2"));
    EXPECT_EQ(scoreUpdated.ListenerCount(), 2u);
}

TEST(Event, ChangesDuringARaiseAreSafeAndAnUnsubscribedListenerIsNotCalledAnyMore) {
    Event<> changed;
    std::vector<std::string> heard;
    // Declared ahead of the subscriptions because the first listener reaches for connections that
    // are filled in after it.
    EventConnection first, second, third, late;
    first = changed.Subscribe([&] {
        heard.push_back("first");
        third.Disconnect();  // not yet called in this raise: must not be
        first.Disconnect();  // itself: this call runs to its end
        late = changed.Subscribe([&] { heard.push_back("late"); });  // from the next raise on
    });
    second = changed.Subscribe([&] { heard.push_back("second"); });
    third = changed.Subscribe([&] { heard.push_back("third"); });
    changed.Raise();
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    heard.clear();
    // The second raise shows the lasting effect: the first and third listeners are gone, and the
    // late one comes after those that were there before it.
    changed.Raise();
    EXPECT_THAT(heard, ElementsAre("second", "late"));
}

TEST(Event, AConnectionEndsItsListenerWhenItGoesAndMovesAsOne) {
    Event<> changed;
    int calls = 0;
    {
        EventConnection scoped = changed.Subscribe([&] { ++calls; });
        changed.Raise();
    }
    changed.Raise();
    EXPECT_EQ(calls, 1);
    // The listener is removed at the end of the block, not just skipped: the count is back to
    // zero.
    EXPECT_EQ(changed.ListenerCount(), 0u);

    EventConnection moved;
    {
        EventConnection original = changed.Subscribe([&] { ++calls; });
        // After the move, the end of the original's block must not end the listener. The next
        // raise proves it by bringing calls from 1 to 2.
        moved = std::move(original);
        EXPECT_FALSE(original.Connected());
    }
    changed.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(moved.Connected());

    // Taking over another connection lets go of the one held before.
    int others = 0;
    moved = changed.Subscribe([&] { ++others; });
    changed.Raise();
    // Still 2: the earlier listener was dropped by the assignment, so this raise reached the new
    // one alone.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(others, 1);

    // A copied component starts with no subscription and leaves its original's alone.
    EventConnection copy(moved);
    EXPECT_FALSE(copy.Connected());
    // Disconnecting the empty copy must not reach the listener that moved still holds, so the next
    // raise counts again.
    copy.Disconnect();
    changed.Raise();
    EXPECT_EQ(others, 2);
    moved.Disconnect();
    // A second Disconnect on the same connection has nothing left to do and must do no harm.
    moved.Disconnect();
    EXPECT_EQ(changed.ListenerCount(), 0u);
}

TEST(Event, AListenerOwnedByAComponentFallsSilentOnceTheComponentIsDestroyed) {
    testing_support::TestWorld world;
    Event<int> stateChanged;
    engine::GameObject& a = world->CreateObject("a");
    engine::GameObject& b = world->CreateObject("b");
    auto& listenerA = a.AddComponent<engine::probe::Probe>();
    auto& listenerB = b.AddComponent<engine::probe::Probe>();
    std::vector<std::string> heard;
    // Passing the component ties the listener to its life. This one subscribed first, so it runs
    // before b's turn and destroys b in the middle of the raise, while cb is still connected.
    EventConnection ca = stateChanged.Subscribe(listenerA, [&](int) {
        heard.push_back("a");
        world->DestroyImmediate(b);  // b's memory lives on to the frame's end; it must not hear
    });
    EventConnection cb = stateChanged.Subscribe(listenerB, [&](int) { heard.push_back("b"); });
    stateChanged.Raise(1);
    EXPECT_THAT(heard, ElementsAre("a"));
}

TEST(Event, SubscribingFromAnotherThreadWhileRaisingIsSafe) {
    Event<int> changed;
    std::atomic<long> sum{0};
    EventConnection steady = changed.Subscribe([&](int v) { sum += v; });
    // Every turn subscribes and, at the end of the loop body, unsubscribes again, so the list
    // changes in both directions while the main thread raises.
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i) {
            EventConnection c = changed.Subscribe([&](int) {});
        }
    });
    for (int i = 0; i < 2000; ++i) {
        changed.Raise(1);
    }
    other.join();
    // The steady listener must hear each of the 2000 raises exactly once. A missed or repeated
    // call would change the sum.
    EXPECT_EQ(sum.load(), 2000);
    // Counted after the join, when the other thread's connections have all ended and the steady
    // one is left.
    EXPECT_EQ(changed.ListenerCount(), 1u);
}

}  // namespace
}  // namespace game
