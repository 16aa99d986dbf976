// The stair path: the first stairs of a scene, the item table, the obstacle cap and the
// swinging bands, on the real gameplay scene.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"
#include "support/GameplaySceneFixture.h"

namespace {

using game::ItemData;
using game::ItemType;
using game::LerpType;
using game::MovingStairData;
using game::StairController;
using testing_support::Carried;
using testing_support::CarriedItems;
using testing_support::GameplayScene;

// Long enough for every stair laid so far to finish placing its objects.
constexpr int POPULATION_FRAMES = 8;

TEST(StairPath, FirstStairsAreFiveEmptyThenTenPopulatedOneStairApart) {
    GameplayScene scene;
    scene.Start();
    scene.world.Step(POPULATION_FRAMES);
    glm::vec3 first = scene.Find("FirstStair").transform().Position();
    std::vector<StairController*> stairs = scene.ActiveStairs();
    // ActiveStairs leaves out the first stair, which is not pooled: 15 are the five empty and the
    // ten populated ones. That is also why index 0 stands one step beyond the first stair.
    ASSERT_EQ(stairs.size(), 15u);
    for (std::size_t i = 0; i < stairs.size(); ++i) {
        SCOPED_TRACE("stair " + std::to_string(i + 1));
        EXPECT_EQ(stairs[i]->transform().Position(),
                  first + static_cast<float>(i + 1) * GameplayScene::STAIR_STEP);
        std::size_t items = Carried<game::ItemController>(*stairs[i]).size();
        std::size_t obstacles = Carried<game::ObstacleController>(*stairs[i]).size();
        if (i < 5) {
            EXPECT_EQ(items + obstacles, 0u);
        } else {
            EXPECT_EQ(CarriedItems(*stairs[i], ItemType::Bonus_Score), 1);
            EXPECT_LE(obstacles, 1u);
        }
    }
    // The first stair is at step 0 and the laid ones at steps 1 to 15, so the next goes to step
    // 16.
    EXPECT_EQ(scene.Manager().NextStairPos(), first + 16.0f * GameplayScene::STAIR_STEP);
}

// Lays `count` more stairs at the current score and lets them populate.
std::vector<StairController*> LayStairs(GameplayScene& scene, int count) {
    std::vector<StairController*> laid;
    for (int i = 0; i < count; ++i) {
        scene.Manager().CreateNextStair();
        // The last active stair is the farthest one, so it has to be picked up right after each
        // CreateNextStair, before another is laid beyond it.
        laid.push_back(scene.ActiveStairs().back());
    }
    // A stair places its objects over several frames, so callers would count too few without these
    // steps.
    scene.world.Step(POPULATION_FRAMES);
    return laid;
}

TEST(StairPath, EarlierItemRowsTakePrecedence) {
    GameplayScene scene;
    scene.Load();
    // Rows hold the item, the score it starts from and its chance. Both chances are 1, so only the
    // order of the rows can decide. The table is replaced before the first frame runs.
    scene.Manager().itemData = {{ItemType::Magnet, 0, 1.0f}, {ItemType::Coin, 0, 1.0f}};
    scene.world.Step();
    for (StairController* stair : LayStairs(scene, 20)) {
        EXPECT_EQ(CarriedItems(*stair, ItemType::Magnet), 1);
        EXPECT_EQ(CarriedItems(*stair, ItemType::Coin), 0);
    }
}

TEST(StairPath, AFailedRowHandsTheChoiceToTheNextRow) {
    GameplayScene scene;
    scene.Load();
    scene.Manager().itemData = {{ItemType::Coin, 0, 0.5f}, {ItemType::Heart, 0, 1.0f}};
    scene.world.Step();
    int coins = 0;
    int hearts = 0;
    for (StairController* stair : LayStairs(scene, 60)) {
        int c = CarriedItems(*stair, ItemType::Coin);
        int h = CarriedItems(*stair, ItemType::Heart);
        // The heart row succeeds whenever it is reached, so each stair carries exactly one of the
        // two, never both and never none.
        EXPECT_EQ(c + h, 1);
        coins += c;
        hearts += h;
    }
    // About 30 of each are expected from 60 stairs; a bound of 15 leaves wide room for chance.
    EXPECT_GT(coins, 15);
    EXPECT_GT(hearts, 15);
}

TEST(StairPath, ItemRowTakesPartFromItsScoreOn) {
    GameplayScene scene;
    scene.Load();
    scene.Manager().itemData = {{ItemType::Heart, 100, 1.0f}};
    scene.world.Step();
    scene.Score().AddScore(99);
    for (StairController* stair : LayStairs(scene, 5)) {
        EXPECT_EQ(CarriedItems(*stair, ItemType::Heart), 0);
    }
    // AddScore adds to the 99 from before, giving exactly 100, so the starting score itself counts
    // as reached. LayStairs returns only the new stairs, so the earlier ones without hearts are
    // not looked at again.
    scene.Score().AddScore(1);
    for (StairController* stair : LayStairs(scene, 5)) {
        EXPECT_EQ(CarriedItems(*stair, ItemType::Heart), 1);
    }
}

TEST(StairPath, ObstacleCountStaysWithinTheCapAndMayBeZero) {
    GameplayScene scene;
    scene.Load();
    // With start and cap equal, the limit stays at 3 whatever the score is.
    scene.Manager().minObstacleNumber = 3;
    scene.Manager().maxObstacleNumber = 3;
    scene.world.Step();
    std::vector<int> seen(5, 0);
    for (StairController* stair : LayStairs(scene, 80)) {
        std::size_t obstacles = Carried<game::ObstacleController>(*stair).size();
        // Must be an ASSERT: it stops the test before a larger count could index past the end of
        // seen.
        ASSERT_LE(obstacles, 3u);
        ++seen[obstacles];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[3], 0);
}

// One call draws, in order: one value per item row examined, the obstacle count, then (inside
// the stair's population, which runs at once up to its first wait) the bonus-score slot.
TEST(StairPath, ItemRowsThenTheObstacleCountThenTheSlotAreDrawnInOrder) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameplayScene scene;
        scene.Load();
        scene.Manager().itemData = {{ItemType::Coin, 0, 0.5f}, {ItemType::Heart, 0, 0.5f}};
        scene.Manager().minObstacleNumber = 2;
        scene.Manager().maxObstacleNumber = 2;
        scene.world.Step();

        // The draws the stair will make, from a source of its own on the same seed.
        engine::Random draws(seed);
        ItemType item = ItemType::Bonus_Score;
        if (draws.Value() <= 0.5f) {
            item = ItemType::Coin;
        } else if (draws.Value() <= 0.5f) {
            item = ItemType::Heart;
        }
        const int obstacles = draws.Range(0, 3);
        // The first slot goes to the first obstacle or, with none, to the bonus-score pickup.
        const glm::vec3 firstSlot =
            game::art::StairSlotPosition(static_cast<game::StairPosition>(draws.Range(0, 5)));

        scene.world->Service<engine::Random>().InitState(seed);
        scene.Manager().CreateNextStair();
        StairController& stair = *scene.ActiveStairs().back();
        std::vector<engine::Transform*> placed;
        for (engine::Transform* child : stair.transform().Children()) {
            if (child->gameObject().activeSelf() &&
                (child->gameObject().GetComponent<game::ItemController>() ||
                 child->gameObject().GetComponent<game::ObstacleController>())) {
                placed.push_back(child);
            }
        }
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->LocalPosition(), firstSlot);
        EXPECT_EQ(placed[0]->gameObject().GetComponent<game::ObstacleController>() != nullptr,
                  obstacles > 0);
        scene.world.Step(POPULATION_FRAMES);
        EXPECT_EQ(Carried<game::ObstacleController>(stair).size(),
                  static_cast<std::size_t>(obstacles));
        EXPECT_EQ(CarriedItems(stair, ItemType::Coin), item == ItemType::Coin ? 1 : 0);
        EXPECT_EQ(CarriedItems(stair, ItemType::Heart), item == ItemType::Heart ? 1 : 0);
    }
}

// The limits are symmetric, so the distance from the centre identifies the band on either side.
// Equal speeds leave nothing to chance: at 60 frames a second, 600 covers 10 units a frame, while
// the longest leg used below is 6, from -3 to 3.
MovingStairData Band(int from, int to, float limit) {
    MovingStairData band;
    band.minScoreToCreate = from;
    band.maxScoreToCreate = to;
    band.limitLeft = -limit;
    band.limitRight = limit;
    // Fast enough that every leg takes one frame: the stair stands on a limit each frame.
    band.minMovingSpeed = 600.0f;
    band.maxMovingSpeed = 600.0f;
    band.frequency = 1.0f;
    band.lerpType = {LerpType::Liner};
    return band;
}

// The first matching band in table order sets the swing: (score, |limit| or 0 for none).
TEST(StairPath, SwingBandIsTheFirstRowContainingTheScore) {
    // A band includes its lower score and excludes its upper one. At 100 the first band has ended
    // and both others match, so the earlier one gives 3. At 200 only the last is left and gives 2;
    // at 300 that has ended too, and the stair stays still.
    const std::pair<int, float> cases[] = {{49, 0.0f},  {50, 1.0f},  {99, 1.0f}, {100, 3.0f},
                                           {199, 3.0f}, {200, 2.0f}, {300, 0.0f}};
    for (auto [score, limit] : cases) {
        GameplayScene scene;
        scene.Load();
        scene.Manager().movingStairData = {Band(50, 100, 1.0f), Band(100, 200, 3.0f),
                                           Band(60, 300, 2.0f)};
        scene.world.Step();
        scene.Score().AddScore(score);
        StairController* stair = LayStairs(scene, 1).front();
        // The stair may be standing on either limit in this frame, so the sign is dropped.
        EXPECT_FLOAT_EQ(std::fabs(stair->transform().Position().x), limit) << "score " << score;
    }
}

}  // namespace
