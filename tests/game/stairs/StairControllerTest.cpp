// One stair: populating its slots over frames, the fillings and their refusals, blowing up an
// obstacle at a slot, and recycling on the "Respawn" volume.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "support/GameplaySceneFixture.h"

namespace {

using game::ItemType;
using game::ObstacleController;
using game::StairController;
using game::StairPosition;
using testing_support::Carried;
using testing_support::CarriedItems;
using testing_support::GameplayScene;

// The tests ask spare stairs to fill their five slots, step the world and count what each stair
// carries. CreateObjects places its first object within the call and one more per frame, and the
// stair stays busy until the frame after the last one. FillCoins and FillObstacles are refused
// during that time, so tests that expect a filling to work step past it first. The counting
// helpers read whichever stair was last stored in `stair`, which a test must set before using
// them.
struct StairTest : ::testing::Test {
    void SetUp() override { scene.Start(); }
    std::size_t Obstacles() const { return Carried<ObstacleController>(*stair).size(); }
    int Items(ItemType type) const { return CarriedItems(*stair, type); }
    game::GameManager& Manager() const { return scene.Manager(); }

    GameplayScene scene;
    StairController* stair = nullptr;
};

TEST_F(StairTest, AnEmptyRequestPlacesNothingAndIsBusyForOneFrame) {
    stair = &scene.SpareStair();
    // Bonus_Score as the item type asks for no item at all; the bonus pickup is requested by the
    // flag in the middle.
    stair->CreateObjects(0, false, ItemType::Bonus_Score);
    EXPECT_TRUE(stair->IsCreatingObjects());
    scene.world.Step();
    EXPECT_FALSE(stair->IsCreatingObjects());
    EXPECT_EQ(Obstacles(), 0u);
    EXPECT_TRUE(Carried<game::ItemController>(*stair).empty());
    EXPECT_EQ(stair->FreeSlots().size(), 5u);
}

TEST_F(StairTest, ObjectsAppearOnePerFrameObstaclesThenBonusThenItem) {
    stair = &scene.SpareStair();
    stair->CreateObjects(2, true, ItemType::Coin);
    // (obstacles, bonus-score pickups, coins, still creating) after each frame.
    const std::tuple<std::size_t, int, int, bool> expected[] = {
        {1, 0, 0, true}, {2, 0, 0, true}, {2, 1, 0, true}, {2, 1, 1, true}, {2, 1, 1, false}};
    // The check comes before the step, so row 0 describes the stair right after the call: the
    // first obstacle is already there. Four objects are complete after three steps, and the fourth
    // step only clears the busy state.
    for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        auto [obstacles, bonus, coins, creating] = expected[frame];
        EXPECT_EQ(Obstacles(), obstacles);
        EXPECT_EQ(Items(ItemType::Bonus_Score), bonus);
        EXPECT_EQ(Items(ItemType::Coin), coins);
        EXPECT_EQ(stair->IsCreatingObjects(), creating);
        scene.world.Step();
    }
    // Obstacles take distinct slots; the pickups stand in slots no obstacle took.
    std::set<float> obstacleSlots;
    // x alone identifies a slot here, which keeps the comparison independent of how high a pickup
    // floats.
    for (ObstacleController* o : Carried<ObstacleController>(*stair)) {
        obstacleSlots.insert(o->transform().LocalPosition().x);
    }
    EXPECT_EQ(obstacleSlots.size(), 2u);
    for (game::ItemController* item : Carried<game::ItemController>(*stair)) {
        EXPECT_EQ(obstacleSlots.count(item->transform().LocalPosition().x), 0u);
    }
    // Five slots less two obstacles leaves three, and the two pickups together cost only one more.
    EXPECT_EQ(stair->FreeSlots().size(), 2u);
}

TEST_F(StairTest, PickupsOtherThanCoinsFloatAboveTheirSlot) {
    const std::pair<ItemType, float> cases[] = {{ItemType::Coin, 0.0f},
                                                {ItemType::Magnet, 0.2f},
                                                {ItemType::Mystery_Box, 0.2f},
                                                {ItemType::Heart, 0.2f}};
    float x = 60.0f;
    for (auto [type, height] : cases) {
        stair = &scene.SpareStair({x, 0.0f, 0.0f});
        // Moves the next stair 10 units along, so the stairs of the four cases do not stand in one
        // place.
        x += 10.0f;
        stair->CreateObjects(0, false, type);
        // No step is needed: with no obstacles or bonus ahead of it, the item is the first object
        // and appears within the call.
        ASSERT_EQ(Items(type), 1);
        EXPECT_FLOAT_EQ(Carried<game::ItemController>(*stair)[0]->transform().LocalPosition().y,
                        height);
        EXPECT_EQ(stair->FreeSlots().size(), 4u);
    }
}

TEST_F(StairTest, ARequestBeyondTheFreeSlotsPlacesOnlyAsManyAsThereAre) {
    stair = &scene.SpareStair();
    stair->CreateObjects(7, true, ItemType::Magnet);
    // Ten frames are ample for five objects. What finds no slot is dropped and not kept waiting,
    // otherwise the stair would still be busy.
    scene.world.Step(10);
    EXPECT_FALSE(stair->IsCreatingObjects());
    EXPECT_EQ(Obstacles(), 5u);
    EXPECT_TRUE(Carried<game::ItemController>(*stair).empty());
    EXPECT_TRUE(stair->FreeSlots().empty());
}

TEST_F(StairTest, FillCoinsAddsOneCoinInAFreeSlotAfterItsBurst) {
    stair = &scene.SpareStair();
    stair->CreateObjects(1, true, ItemType::Bonus_Score);
    // Lets the obstacle and the bonus pickup finish, because a busy stair would refuse the coin.
    scene.world.Step(4);
    std::size_t bursts = Manager().Burst(game::PoolKind::Coin).InUse();
    stair->FillCoins();
    // The burst shows at once while the coin itself comes a frame later, so both halves are
    // checked on either side of the step.
    EXPECT_EQ(Manager().Burst(game::PoolKind::Coin).InUse(), bursts + 1);
    EXPECT_EQ(Items(ItemType::Coin), 0);
    scene.world.Step();
    EXPECT_EQ(Items(ItemType::Coin), 1);
    EXPECT_EQ(stair->FreeSlots().size(), 3u);
}

TEST_F(StairTest, FillCoinsIsRefusedWhileBusyWithACoinOrWithoutAFreeSlot) {
    StairController& busy = scene.SpareStair({60.0f, 0.0f, 0.0f});
    busy.CreateObjects(0, true, ItemType::Bonus_Score);
    // Asked in the same frame as CreateObjects, while the stair is still busy. The request is not
    // remembered: no coin has come eleven frames later.
    busy.FillCoins();
    StairController& withCoin = scene.SpareStair({70.0f, 0.0f, 0.0f});
    withCoin.CreateObjects(0, false, ItemType::Coin);
    StairController& full = scene.SpareStair({80.0f, 0.0f, 0.0f});
    full.CreateObjects(5, false, ItemType::Bonus_Score);
    scene.world.Step(8);
    // Read after the busy stair's attempt, so the burst comparison at the end covers the refusals
    // for the coin and for the full stair.
    std::size_t bursts = Manager().Burst(game::PoolKind::Coin).Size();
    withCoin.FillCoins();
    full.FillCoins();
    scene.world.Step(3);
    EXPECT_EQ(CarriedItems(busy, ItemType::Coin), 0);
    EXPECT_EQ(CarriedItems(withCoin, ItemType::Coin), 1);
    EXPECT_EQ(CarriedItems(full, ItemType::Coin), 0);
    EXPECT_EQ(Manager().Burst(game::PoolKind::Coin).Size(), bursts);
}

// (obstacles already placed, obstacles the filling adds): one free slot besides the bonus
// score's is always left open.
TEST_F(StairTest, FillObstaclesLeavesOneSlotOpenBesidesTheBonusSlot) {
    // Added is 5 slots less those placed, less the bonus slot, less the one kept open: 5 - 0 - 1 -
    // 1 = 3 for an empty stair, and 0 once three obstacles stand.
    const std::pair<int, std::size_t> cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}};
    float x = 60.0f;
    for (auto [placed, added] : cases) {
        SCOPED_TRACE("placed " + std::to_string(placed));
        stair = &scene.SpareStair({x, 0.0f, 0.0f});
        x += 10.0f;
        stair->CreateObjects(placed, true, ItemType::Bonus_Score);
        // At most three obstacles and the bonus, so the stair is free again after four frames and
        // the filling is not refused.
        scene.world.Step(6);
        stair->FillObstacles();
        scene.world.Step(12);
        EXPECT_EQ(Obstacles(), static_cast<std::size_t>(placed) + added);
        // The bonus-score slot got no obstacle.
        glm::vec3 bonus = Carried<game::ItemController>(*stair)[0]->transform().LocalPosition();
        for (ObstacleController* o : Carried<ObstacleController>(*stair)) {
            EXPECT_NE(o->transform().LocalPosition(), bonus);
        }
    }
}

TEST_F(StairTest, FillObstaclesIsRefusedWhileTheStairIsBusy) {
    stair = &scene.SpareStair();
    stair->CreateObjects(0, true, ItemType::Bonus_Score);
    stair->FillObstacles();
    // The same wait that a successful filling is given above, so one that was merely delayed would
    // show up.
    scene.world.Step(12);
    EXPECT_EQ(Obstacles(), 0u);
}

TEST_F(StairTest, RemoveObstacleAtPosBlowsUpOnlyTheObstacleInThatSlot) {
    stair = &scene.SpareStair();
    glm::vec3 left = game::art::StairSlotPosition(StairPosition::CORNER_LEFT);
    glm::vec3 right = game::art::StairSlotPosition(StairPosition::CORNER_RIGHT);
    // Placed through the manager instead of CreateObjects, so the slots are known and no frames
    // have to pass.
    Manager().CreateObstacle(left, stair->transform());
    Manager().CreateObstacle(right, stair->transform());
    std::size_t bursts = Manager().Burst(game::PoolKind::Obstacle).InUse();

    // The centre slot is empty: the call must neither touch a neighbour nor show a burst.
    stair->RemoveObstacleAtPos(game::art::StairSlotPosition(StairPosition::CENTER));
    EXPECT_EQ(Obstacles(), 2u);
    EXPECT_EQ(Manager().Burst(game::PoolKind::Obstacle).InUse(), bursts);

    stair->RemoveObstacleAtPos(left);
    ASSERT_EQ(Obstacles(), 1u);
    EXPECT_EQ(Carried<ObstacleController>(*stair)[0]->transform().LocalPosition(), right);
    EXPECT_EQ(Manager().Burst(game::PoolKind::Obstacle).InUse(), bursts + 1);
}

TEST_F(StairTest, AStairRecycledWhilePlacingIsNotLeftBusy) {
    stair = &scene.SpareStair();
    // Five objects in all, so one step leaves only two placed and the work well under way.
    stair->CreateObjects(3, true, ItemType::Coin);
    scene.world.Step();
    ASSERT_TRUE(stair->IsCreatingObjects());
    // Switching the stair off in the middle must end the busy state, or the stair would refuse
    // fillings when it is used again.
    stair->gameObject().SetActive(false);
    EXPECT_FALSE(stair->IsCreatingObjects());
}

TEST_F(StairTest, SlotPositionsAreCapturedFromTheAnchors) {
    stair = &scene.SpareStair();
    scene.world.Step();
    EXPECT_EQ(stair->Center(), game::art::StairSlotPosition(StairPosition::CENTER));
    EXPECT_EQ(stair->MiddleLeft(), game::art::StairSlotPosition(StairPosition::MIDDLE_LEFT));
    EXPECT_EQ(stair->MiddleRight(), game::art::StairSlotPosition(StairPosition::MIDDLE_RIGHT));
    EXPECT_EQ(stair->ConnerLeft(), game::art::StairSlotPosition(StairPosition::CORNER_LEFT));
    EXPECT_EQ(stair->ConnerRight(), game::art::StairSlotPosition(StairPosition::CORNER_RIGHT));
    // 9 names none of the five slots; such a value falls back to the right corner.
    EXPECT_EQ(stair->SlotPosition(static_cast<StairPosition>(9)), stair->ConnerRight());
}

}  // namespace
