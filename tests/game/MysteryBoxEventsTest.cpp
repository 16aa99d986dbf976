// Mystery-box events: the table, the guard, the keep tests, nearest first, and targets that
// leave play while an event runs.
#include <gtest/gtest.h>

#include <vector>

#include "support/MiniGameplay.h"

namespace {

using game::EventData;
using game::MysteryBoxEventType;
using game::StairPosition;
using testing_support::MiniGameplay;
using testing_support::MiniGameplayOptions;

// The character waits in Prepare on the first stair (z 0); the run never starts here.
struct EventGame {
    // The table is in place before the first frame, and that frame brings the scene to Prepare, so
    // a test can trigger an event right after construction.
    explicit EventGame(std::vector<EventData> table) {
        game.manager->mysteryBoxEventData = std::move(table);
        game.world.Step();
    }
    // Steps until the running event has ended; the number of frames it took.
    int RunEvent(int limit = 600) {
        // Returns 0 when no event is running. The limit, ten seconds of frames, keeps an event
        // that never ends from hanging the test; a return equal to the limit then means it was
        // still running.
        int frames = 0;
        while (game.manager->IsHandleMysteryBoxEvent() && frames < limit) {
            game.world.Step();
            ++frames;
        }
        return frames;
    }
    // The camera is needed because the collect event judges coins by their place in the view.
    MiniGameplay game{{.withCamera = true}};
};

int ActiveObstacles(const game::StairController& stair) {
    int count = 0;
    for (engine::Transform* child : stair.transform().Children()) {
        // Inactive children are left out, so an obstacle that has burst or gone out of play does
        // not count.
        if (child->gameObject().activeSelf() &&
            child->gameObject().GetComponent<game::ObstacleController>()) {
            ++count;
        }
    }
    return count;
}

TEST(MysteryBoxEvents, TheTableIsWalkedInOrderAndTheFirstRowThatWinsItsDrawRuns) {
    // A row that never wins is passed over; the first sure row runs and the rows after it don't.
    EventGame e({{MysteryBoxEventType::Fill_Obstacle, 0.0f},
                 {MysteryBoxEventType::Fill_Coin, 1.0f},
                 {MysteryBoxEventType::Maximum_Player_Speed, 1.0f}});
    // The fourth stair lies beyond the stairs that a filling event skips right ahead of the
    // character, so either filling could act on it.
    auto& stair = e.game.LayStair(4);
    e.game.world.Step(2);
    e.game.manager->HandleMysteryBoxEvents();
    EXPECT_TRUE(e.game.manager->IsHandleMysteryBoxEvent());
    e.RunEvent();
    e.game.world.Step(10);
    // An empty stair has five free slots, so fewer means that coins were put down. The next two
    // checks rule out the row before and the row after.
    EXPECT_LT(stair.FreeSlots().size(), 5u) << "coins filled";
    EXPECT_EQ(ActiveObstacles(stair), 0);
    EXPECT_FALSE(e.game.player->IsOnCrazyMode());
}

TEST(MysteryBoxEvents, ACollectEventTakesCoinsNearestFirstOneEveryTwentiethOfASecond) {
    EventGame e({{MysteryBoxEventType::Collect_All_Coins, 1.0f}});
    auto& stair = e.game.LayStair(2);
    // Pool order is not distance order; the two at z 5 keep their pool order.
    std::vector<engine::GameObject*> coins = {
        &e.game.PlaceCoin(stair, {0.0f, 0.0f, 3.0f}),   // z 7
        &e.game.PlaceCoin(stair, {1.0f, 0.0f, 1.0f}),   // z 5, first in the pool
        &e.game.PlaceCoin(stair, {-1.0f, 0.0f, 1.0f}),  // z 5
        &e.game.PlaceCoin(stair, {0.0f, 0.0f, -2.0f}),  // z 2
    };
    // Stair 2 lies at z 4, so the local z values 3, 1, 1 and -2 become 7, 5, 5 and 2. The coins
    // should go in the order of indices 3, 1, 2, 0.
    e.game.world.Step();
    e.game.manager->HandleMysteryBoxEvents();
    ASSERT_TRUE(e.game.manager->IsHandleMysteryBoxEvent());

    // Each coin with the frame in which it was first seen inactive. Looking after every single
    // frame is what makes the spacing measurable.
    std::vector<std::pair<engine::GameObject*, int>> taken;
    for (int frame = 1; frame < 60; ++frame) {
        e.game.world.Step();
        for (engine::GameObject* coin : coins) {
            bool known = false;
            for (const auto& t : taken) {
                known = known || t.first == coin;
            }
            if (!known && !coin->activeSelf()) {
                taken.emplace_back(coin, frame);
            }
        }
    }
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].first, coins[3]);
    // Indices 1 and 2 are equally far away, so the sort must be stable to keep their pool order.
    EXPECT_EQ(taken[1].first, coins[1]);
    EXPECT_EQ(taken[2].first, coins[2]);
    EXPECT_EQ(taken[3].first, coins[0]);
    for (std::size_t i = 1; i < taken.size(); ++i) {
        // 0.05 s at 60 frames a second is 3 frames.
        EXPECT_EQ(taken[i].second - taken[i - 1].second, 3) << "0.05 s apart";
    }
    EXPECT_EQ(e.game.coins->Coins(), 4);
    EXPECT_FALSE(e.game.manager->IsHandleMysteryBoxEvent());
}

TEST(MysteryBoxEvents, CoinsATenthOfTheViewBelowItsBottomEdgeAreLeftAlone) {
    EventGame e({{MysteryBoxEventType::Collect_All_Coins, 1.0f}});
    auto& stair = e.game.LayStair(1);
    engine::Camera& view = *e.game.camera->gameObject().GetComponent<engine::Camera>();
    struct Placed {
        engine::GameObject* coin;
        bool expected;
    };
    std::vector<Placed> placed;
    for (float y : {0.0f, -8.0f, -14.0f, -30.0f}) {
        engine::GameObject& coin = e.game.PlaceCoin(stair, {0.0f, y, 0.0f});
        // The expectation is computed with the scene's own camera, before the event runs. Viewport
        // y is 0 at the bottom edge, so -0.1 is a tenth of the view below it.
        float viewY = view.WorldToViewportPoint(coin.transform().Position()).y;
        placed.push_back({&coin, viewY > -0.1f});
    }
    // The highest coin must be inside the limit and the lowest outside, or the test would cover
    // only one side of it.
    ASSERT_TRUE(placed.front().expected);
    ASSERT_FALSE(placed.back().expected);
    e.game.world.Step();
    e.game.manager->HandleMysteryBoxEvents();
    e.RunEvent();
    int collected = 0;
    for (const Placed& p : placed) {
        EXPECT_EQ(!p.coin->activeSelf(), p.expected);
        collected += p.expected ? 1 : 0;
    }
    // Each collected coin pays one, so the total also shows that the coins left alone paid
    // nothing.
    EXPECT_EQ(e.game.coins->Coins(), collected);
}

TEST(MysteryBoxEvents, ACoinCollectedAfterItWasOrderedIsNotPaidTwiceNorItsReuseTouched) {
    EventGame e({{MysteryBoxEventType::Collect_All_Coins, 1.0f}});
    auto& stair = e.game.LayStair(2);
    engine::GameObject& nearest = e.game.PlaceCoin(stair, {0.0f, 0.0f, -1.0f});
    engine::GameObject& middle = e.game.PlaceCoin(stair, {0.0f, 0.0f, 0.0f});
    engine::GameObject& farthest = e.game.PlaceCoin(stair, {0.0f, 0.0f, 1.0f});
    // The coins are ordered nearest, middle, farthest, one each frame, so after three more frames
    // the event holds all of them in its list.
    e.game.world.Step();
    e.game.manager->HandleMysteryBoxEvents();
    // Three frames of ordering, then the nearest coin goes at once.
    e.game.world.Step(3);
    ASSERT_FALSE(nearest.activeSelf());
    ASSERT_TRUE(middle.activeSelf());

    // The character takes the middle coin meanwhile, and its object goes out again at once
    // (the pool hands out the nearest coin's object first, then the middle one's).
    middle.GetComponent<game::ItemController>()->ExplodeCoin();
    auto& far = e.game.LayStair(6);
    e.game.PlaceCoin(far, {-2.0f, 0.0f, 0.0f});
    engine::GameObject& reused = e.game.PlaceCoin(far, {2.0f, 0.0f, 0.0f});
    // The test depends on the pool handing out the very object that is still in the event's list.
    // If it gave another one, the checks below would pass without testing reuse.
    ASSERT_EQ(&reused, &middle);

    e.RunEvent();
    EXPECT_FALSE(farthest.activeSelf());
    EXPECT_TRUE(reused.activeSelf()) << "the reused coin is left at its new place";
    // One coin each for the nearest, the middle taken by hand and the farthest. A fourth would
    // mean that the event paid for the reused object.
    EXPECT_EQ(e.game.coins->Coins(), 3);
}

TEST(MysteryBoxEvents, ARecycledStairIsNotFilledAtItsNewPlace) {
    EventGame e({{MysteryBoxEventType::Fill_Obstacle, 1.0f}});
    // Stairs 3 and 4 are the first that obstacle filling may touch, since it skips the two right
    // ahead.
    auto& a = e.game.LayStair(3);
    auto& b = e.game.LayStair(4);
    e.game.world.Step(2);
    e.game.manager->HandleMysteryBoxEvents();
    e.game.world.Step(2);  // both ordered
    // Stair b leaves play and is laid again elsewhere before its turn.
    b.gameObject().SetActive(false);
    auto& again = e.game.LayStair(9);
    // The same object has to come back from the pool, because the event still remembers it from
    // its old place.
    ASSERT_EQ(&again, &b);
    e.game.world.Step(2);
    e.RunEvent();
    e.game.world.Step(20);
    // Stair a shows that the event did run, so the empty stair b was passed over and not just
    // missed by an event that did nothing.
    EXPECT_GT(ActiveObstacles(a), 0);
    EXPECT_EQ(ActiveObstacles(b), 0);
}

TEST(MysteryBoxEvents, ObstacleFillingSkipsTheTwoStairsAheadAndCoinFillingTheOne) {
    // The first stair that should be filled: with 3, stairs 1 and 2 stay empty and 3 to 5 are
    // filled; with 2, only stair 1 stays empty.
    struct Case {
        MysteryBoxEventType type;
        int firstFilled;
    };
    for (Case c :
         {Case{MysteryBoxEventType::Fill_Obstacle, 3}, Case{MysteryBoxEventType::Fill_Coin, 2}}) {
        EventGame e({{c.type, 1.0f}});
        std::vector<game::StairController*> stairs;
        for (int k = 1; k <= 5; ++k) {
            stairs.push_back(&e.game.LayStair(k));
        }
        e.game.world.Step(2);
        e.game.manager->HandleMysteryBoxEvents();
        e.RunEvent();
        e.game.world.Step(10);
        for (int k = 1; k <= 5; ++k) {
            const game::StairController& stair = *stairs[static_cast<std::size_t>(k - 1)];
            // Obstacles are counted directly, while coins are recognised by the slots they use up:
            // fewer than five are free.
            bool filled = c.type == MysteryBoxEventType::Fill_Obstacle
                              ? ActiveObstacles(stair) > 0
                              : stair.FreeSlots().size() < 5u;
            EXPECT_EQ(filled, k >= c.firstFilled)
                << "event " << static_cast<int>(c.type) << ", stair " << k;
        }
    }
}

TEST(MysteryBoxEvents, ABoxDuringAnEventGivesNothingButOneDuringTheSpeedEventDoes) {
    EventGame e({{MysteryBoxEventType::Collect_All_Coins, 1.0f}});
    auto& stair = e.game.LayStair(2);
    e.game.PlaceCoin(stair, {0.0f, 0.0f, 0.0f});
    e.game.PlaceCoin(stair, {1.0f, 0.0f, 0.0f});
    e.game.world.Step();
    e.game.manager->HandleMysteryBoxEvents();
    ASSERT_TRUE(e.game.manager->IsHandleMysteryBoxEvent());
    // The new row is sure to win its draw, so only the guard can keep the speed event from
    // starting.
    e.game.manager->mysteryBoxEventData = {{MysteryBoxEventType::Maximum_Player_Speed, 1.0f}};
    e.game.manager->HandleMysteryBoxEvents();
    EXPECT_FALSE(e.game.player->IsOnCrazyMode()) << "refused by the guard";
    e.RunEvent();

    // The same table works once the first event has ended, which confirms that the refusal above
    // came from the running event.
    e.game.manager->HandleMysteryBoxEvents();
    EXPECT_TRUE(e.game.player->IsOnCrazyMode());
    EXPECT_FALSE(e.game.manager->IsHandleMysteryBoxEvent()) << "the speed event sets no guard";
    // The collect event needs a coin to act on, or it would end inside the call and the guard
    // would already be down at the last check.
    e.game.PlaceCoin(stair, {-1.0f, 0.0f, 0.0f});
    e.game.manager->mysteryBoxEventData = {{MysteryBoxEventType::Collect_All_Coins, 1.0f}};
    e.game.manager->HandleMysteryBoxEvents();
    EXPECT_TRUE(e.game.manager->IsHandleMysteryBoxEvent()) << "a box during the speed event";
}

TEST(MysteryBoxEvents, AnEventWithNothingToActOnEndsAtOnce) {
    EventGame e({{MysteryBoxEventType::Destroy_All_Obstacles, 1.0f}});
    // No frame is stepped after the call: with no obstacle in play the guard must be down again
    // when it returns. If it stayed up, later boxes would be refused.
    e.game.manager->HandleMysteryBoxEvents();
    EXPECT_FALSE(e.game.manager->IsHandleMysteryBoxEvent());
}

TEST(MysteryBoxEvents, LiningUpMovesEveryPickupAheadOfOneKindToOneSlotClearingObstacles) {
    // An empty table lines up coins or bonus-score pickups; place both, see which moved.
    EventGame e({});
    std::vector<engine::GameObject*> coins;
    std::vector<engine::GameObject*> bonuses;
    for (int k = 2; k <= 4; ++k) {
        auto& stair = e.game.LayStair(k);
        // Obstacles take the four outer slots and the pickups share the centre, so whichever outer
        // slot is drawn has an obstacle in it to clear.
        for (StairPosition slot : {StairPosition::MIDDLE_LEFT, StairPosition::MIDDLE_RIGHT,
                                   StairPosition::CORNER_LEFT, StairPosition::CORNER_RIGHT}) {
            e.game.PlaceObstacle(stair, slot);
        }
        coins.push_back(
            &e.game.PlaceCoin(stair, game::art::StairSlotPosition(StairPosition::CENTER)));
        bonuses.push_back(&e.game.PlaceBonusScore(stair, StairPosition::CENTER));
    }
    e.game.world.Step(2);
    e.game.manager->HandleMysteryBoxEvents();
    e.RunEvent();
    // The guard can drop before the pickups have finished sliding, so a further second lets them
    // arrive.
    e.game.world.Step(60);

    // Which kind was drawn is random, so it is found from the first pickup of each kind: the one
    // that left the centre belongs to the moved kind.
    bool coinsMoved = coins.front()->transform().LocalPosition() !=
                      game::art::StairSlotPosition(StairPosition::CENTER);
    bool bonusesMoved = bonuses.front()->transform().LocalPosition() !=
                        game::art::StairSlotPosition(StairPosition::CENTER);
    // When the centre is drawn the pickups are already in their slot and nothing moves, so there
    // is nothing to tell the two kinds apart by.
    if (!coinsMoved && !bonusesMoved) {
        GTEST_SKIP() << "the drawn slot was the centre itself";
    }
    const auto& moved = coinsMoved ? coins : bonuses;
    // The slot is read from the first moved pickup and the others are held to it, so the test need
    // not know what was drawn.
    glm::vec3 slot = moved.front()->transform().LocalPosition();
    for (engine::GameObject* pickup : moved) {
        EXPECT_EQ(pickup->transform().LocalPosition(), slot);
        for (engine::Transform* child : pickup->transform().Parent()->Children()) {
            if (child->gameObject().GetComponent<game::ObstacleController>()) {
                // Only an obstacle in the pickups' own slot has to be gone. Those in the other
                // slots of the stair may stay active.
                EXPECT_FALSE(child->gameObject().activeSelf() && child->LocalPosition() == slot)
                    << "the obstacle in the slot burst";
            }
        }
    }
}

}  // namespace
