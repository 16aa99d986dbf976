// What the character meets on the way: scoring per hop, the bonus chain, obstacles, lives,
// flashing and hearts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "support/MiniGameplay.h"

namespace {

using game::GameState;
using game::PlayerState;
using game::StairPosition;
using testing_support::MiniGameplay;

// Runs the character over hand-laid stairs with pickups and obstacles at chosen places, and checks
// score, lives, flashing and state at exact frames. The tests lay the stairs and items first, then
// call Begin, then step in multiples of HOP. One frame more than n hops, 33n + 1, is enough for
// the contact on stair n to have taken effect, so most checks sit there.
constexpr int HOP = 33;  // frames of a hop of 32 points

TEST(PlayerScoring, TheFirstHopScoresOnePointOneFrameAfterTheRunStarts) {
    MiniGameplay game;
    game.LayStairs(2);
    game.Begin();
    EXPECT_EQ(game.score->Score(), 0);
    game.world.Step();
    EXPECT_EQ(game.score->Score(), 1);
    // With the step above this makes 33 frames, one whole hop; the second point comes on frame 34.
    game.world.Step(HOP - 1);
    EXPECT_EQ(game.score->Score(), 1) << "the next hop has just begun";
    game.world.Step();
    EXPECT_EQ(game.score->Score(), 2);
}

// Stair k is reached by hop k, and stair 4 is left without a bonus to break the chain. The third
// landing falls near frame 99, so the check at frame 102 finds its text still showing; 66 more
// frames bring the run to 168, just past the fifth landing at 165.
TEST(PlayerScoring, BonusPickupsOnConsecutiveStairsPayTwoThreeFourThenAPlainStairPaysOne) {
    MiniGameplay game;
    std::vector<game::StairController*> stairs;
    for (int k = 1; k <= 6; ++k) {
        stairs.push_back(&game.LayStair(k));
    }
    for (int k : {1, 2, 3, 5}) {
        game.PlaceBonusScore(*stairs[static_cast<std::size_t>(k - 1)], StairPosition::CENTER);
    }
    // Collects each total the event announces, so the order and size of the single payments are
    // checked and not only the final 13. It is subscribed before Begin so that the first point is
    // caught.
    std::vector<int> scores;
    auto connection =
        VelmoroGames::ScoreManager::ScoreUpdated.Subscribe([&](int s) { scores.push_back(s); });
    game.Begin();
    game.world.Step(3 * HOP + 3);
    // The third bonus shows its amount rising from the character.
    bool shown = false;
    for (const auto& text : game.manager->Pool(game::PoolKind::TextMesh).Items()) {
        shown =
            shown || (text->activeSelf() && text->GetComponent<engine::TextMesh>()->text == "+4");
    }
    EXPECT_TRUE(shown);
    game.world.Step(2 * HOP);

    // 1 for the first hop; 2, 3, 4 on stairs 1 to 3 with no single points for the hops leaving
    // them; 1 for the hop leaving plain stair 4; 2 again on stair 5.
    EXPECT_EQ(scores, (std::vector<int>{1, 3, 6, 10, 11, 13}));
    // The plain stair reset the chain: the count stands at 2 after stair 5, not at 5 as it would
    // had the chain run on from the 4 paid on stair 3.
    EXPECT_EQ(game.player->BonusScoreCount(), 2);
}

// The second obstacle is met about 33 frames after the first, well within the two seconds of
// flashing, so it tests the immunity and not a second hit.
TEST(PlayerObstacles, AHitCostsALifeExplodesTheObstacleAndAnotherWhileFlashingPassesThrough) {
    MiniGameplay game;
    auto& first = game.LayStair(1);
    auto& second = game.LayStair(2);
    game.LayStairs(4);
    engine::GameObject& hit = game.PlaceObstacle(first, StairPosition::CENTER);
    engine::GameObject& passed = game.PlaceObstacle(second, StairPosition::CENTER);
    game.Begin();
    game.world.Step(HOP + 1);
    EXPECT_EQ(game.player->PlayerLifes(), 2);
    EXPECT_TRUE(game.player->IsFlashing());
    EXPECT_FALSE(hit.activeSelf());
    // The obstacle that was hit is also detached from its stair, so it no longer moves or gets
    // recycled along with it.
    EXPECT_EQ(hit.transform().Parent(), nullptr);

    game.world.Step(HOP);
    EXPECT_EQ(game.player->PlayerLifes(), 2) << "immune while flashing";
    EXPECT_TRUE(passed.activeSelf()) << "the obstacle stays in place";
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Living);
}

TEST(PlayerObstacles, ThreeHitsEndTheRunAndHideTheCharacter) {
    MiniGameplay game;
    std::vector<game::StairController*> stairs;
    for (int k = 1; k <= 11; ++k) {
        stairs.push_back(&game.LayStair(k));
    }
    // Four stairs apart, so each hit comes after the previous flashing has ended.
    for (int k : {1, 5, 9}) {
        // Four hops take 132 frames against about 120 of flashing, so the immunity has run out by
        // the next obstacle. Stairs 10 and 11 lie beyond the last one, so the run ends by the hit
        // and not for want of a stair.
        game.PlaceObstacle(*stairs[static_cast<std::size_t>(k - 1)], StairPosition::CENTER);
    }
    game.Begin();
    // Frame 166 is just after the landing on stair 5, with two hits taken; 132 frames later, at
    // 298, the character has met the third on stair 9.
    game.world.Step(5 * HOP + 1);
    EXPECT_EQ(game.player->PlayerLifes(), 1);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Living);
    game.world.Step(4 * HOP);
    EXPECT_EQ(game.player->PlayerLifes(), 0);
    EXPECT_EQ(game.player->PlayerState(), PlayerState::Die);
    EXPECT_EQ(game.manager->GameState(), GameState::GameOver);
    EXPECT_FALSE(game.player->gameObject().GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(game.trail->activeSelf());

    // The hop under way finishes, hidden; no new hop follows.
    int hops = game.player->Hops();
    // Three hops' worth of frames, in which a living character would have moved on; the position
    // must stay at stair 9 and the death must be counted once.
    game.world.Step(3 * HOP);
    EXPECT_EQ(game.player->Hops(), hops);
    EXPECT_EQ(game.player->CurrentStairPos(), MiniGameplay::StairPosition(9));
    EXPECT_EQ(game.player->Deaths(), 1);
}

TEST(PlayerFlashing, AlternatesTheTwoColoursForTwoSecondsThenRestoresTheBody) {
    MiniGameplay game;
    // Pure red and pure blue, so the blue channel alone tells which of the two colours is showing.
    game.player->flashingColor = {1, 0, 0, 1};
    game.player->greyOutColor = {0, 0, 1, 1};
    auto& stair = game.LayStair(1);
    game.LayStairs(6);
    game.PlaceObstacle(stair, StairPosition::CENTER);
    game.Begin();
    engine::MeshRenderer& body = *game.player->gameObject().GetComponent<engine::MeshRenderer>();
    // Copied before the first contact, while the body still has its own colour, to compare with
    // after the flashing.
    engine::Color original = body.GetMaterialInstance().color;
    // Stops on the very frame the flashing starts, which the timing below counts from. The limit
    // of three hops turns a missed contact into a failed assertion, not an endless loop.
    while (!game.player->IsFlashing() && game.player->Hops() < 3) {
        game.world.Step();
    }
    ASSERT_TRUE(game.player->IsFlashing());
    EXPECT_EQ(body.GetMaterialInstance().color.r, 1.0f);
    EXPECT_EQ(body.GetMaterialInstance().color.b, 0.0f);
    game.world.Step(3);
    EXPECT_EQ(body.GetMaterialInstance().color.b, 1.0f) << "grey-out half after 0.05 s";

    // Starts at 3 because three frames of the flashing were already stepped above.
    int frames = 3;
    while (game.player->IsFlashing() && frames < 200) {
        game.world.Step();
        ++frames;
    }
    // 20 cycles of 2 x 0.05 s: two seconds.
    EXPECT_GE(frames, 119);
    // Two seconds are 120 frames; the margin allows for rounding when the 0.05 s waits are summed
    // over frames.
    EXPECT_LE(frames, 122);
    engine::Color restored = body.GetMaterialInstance().color;
    EXPECT_EQ(restored.r, original.r);
    EXPECT_EQ(restored.g, original.g);
    EXPECT_EQ(restored.b, original.b);
}

TEST(PlayerHearts, AHeartAddsALifeUpToThree) {
    MiniGameplay game;
    auto& first = game.LayStair(1);
    auto& second = game.LayStair(2);
    auto& third = game.LayStair(3);
    game.LayStairs(5);
    // The obstacle comes first because the run starts with full lives: only after dropping to 2
    // can a heart show a gain.
    game.PlaceObstacle(first, StairPosition::CENTER);
    game.manager->CreateHeart(
        game::art::StairSlotPosition(StairPosition::CENTER) + glm::vec3(0.0f, 0.2f, 0.0f),
        second.transform());
    game.manager->CreateHeart(
        game::art::StairSlotPosition(StairPosition::CENTER) + glm::vec3(0.0f, 0.2f, 0.0f),
        third.transform());
    game.Begin();
    game.world.Step(HOP + 1);
    ASSERT_EQ(game.player->PlayerLifes(), 2);
    game.world.Step(HOP);
    EXPECT_EQ(game.player->PlayerLifes(), 3) << "with 2 a heart gives 3";
    game.world.Step(HOP);
    EXPECT_EQ(game.player->PlayerLifes(), 3) << "with 3 a heart keeps 3";
    // The heart met with full lives is used up as well, though it adds nothing.
    EXPECT_EQ(game.manager->Pool(game::PoolKind::Heart).InUse(), 0u) << "both hearts were taken";
}

TEST(PlayerHearts, IncreasePlayerLifesIsCappedAtThree) {
    MiniGameplay game;
    game.world.Step();
    // Adds more than one life at once, which the hearts above don't: the total must be cut to 3
    // however large the amount.
    game.player->IncreasePlayerLifes(5);
    EXPECT_EQ(game.player->PlayerLifes(), 3);
}

}  // namespace
