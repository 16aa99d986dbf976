// Pickups: their spin, what touching each kind does, the coin burst without a sound, and a
// heart taken by a character that has already died.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <string>

#include "audio/GameClips.h"
#include "engine/audio/Audio.h"
#include "engine/backends/headless/RecordingAudioBackend.h"
#include "support/MiniGameplay.h"

namespace {

using game::GameManager;
using game::ItemType;
using game::StairPosition;
using testing_support::FRAME;
using testing_support::MiniGameplay;

// The tests put pickups on stairs of a small gameplay scene, step the world frame by frame and
// read back what changed: lives, coins, modes, bursts in use, recorded sounds and whether the
// pickup is still active and attached. Place creates a pickup through the manager and then looks
// it up among the stair's children, since the checks need the object itself. Two tests lay their
// stairs, call Begin and let the character hop onto the pickup. The other two never begin the game
// and drive the pickups directly.
constexpr int HOP = 33;  // frames of a hop of 32 points
// Pickups stand a little above their slot, as the stair places them.
constexpr glm::vec3 PICKUP_LIFT{0.0f, 0.2f, 0.0f};

// The small gameplay scene with the pickup sounds given clips and every play recorded.
struct PickupGame {
    PickupGame() {
        game.world->Service<engine::Audio>().SetBackend(backend);
        // Static, so the clips are made once and shared by later fixtures; the touching test alone
        // builds five games.
        static const game::GameClips clips = game::MakeGameClips();
        game::SoundManager& sound = *game.sound;
        // OneShots later finds plays by clip name, so a sound left without its clip here could not
        // be counted under that name.
        sound.coin.clip = clips.coin;
        sound.item.clip = clips.item;
        sound.bonusScore.clip = clips.bonusScore;
        sound.scored.clip = clips.scored;
    }
    // A copy would share the recorder through its pointer, and the plays of two games would be
    // counted together.
    PickupGame(const PickupGame&) = delete;
    PickupGame& operator=(const PickupGame&) = delete;

    // Counts from the moment the fixture was built, not since the last call, so a test that
    // expects exactly 1 also rules out an earlier play of the same clip.
    [[nodiscard]] int OneShots(const std::string& clip) const {
        int count = 0;
        for (const engine::AudioCall& call : backend->Calls(engine::AudioCallKind::PlayOneShot)) {
            count += call.clip == clip ? 1 : 0;
        }
        return count;
    }

    // Places a pickup of `kind` on the centre slot of `stair`.
    game::ItemController& Place(ItemType kind, game::StairController& stair) {
        // The position comes from the slot alone and says nothing of where the stair is; the stair
        // is passed along as the parent.
        glm::vec3 at = game::art::StairSlotPosition(StairPosition::CENTER) + PICKUP_LIFT;
        GameManager& m = *game.manager;
        // A kind without a case here would create nothing, and the search below would then find no
        // pickup or an older one of that kind.
        switch (kind) {
            case ItemType::Bonus_Score:
                m.CreateBonusScore(at, stair.transform());
                break;
            case ItemType::Coin:
                m.CreateCoin(at, stair.transform());
                break;
            case ItemType::Magnet:
                m.CreateMagnet(at, stair.transform());
                break;
            case ItemType::Mystery_Box:
                m.CreateMysteryBox(at, stair.transform());
                break;
            case ItemType::Heart:
                m.CreateHeart(at, stair.transform());
                break;
        }
        // Freed pickups are skipped by the active check. With several active ones of the same kind
        // on the stair, the last child wins.
        game::ItemController* placed = nullptr;
        for (engine::Transform* child : stair.transform().Children()) {
            auto* item = child->gameObject().GetComponent<game::ItemController>();
            if (item && item->itemType == kind && child->gameObject().activeSelf()) {
                placed = item;
            }
        }
        EXPECT_NE(placed, nullptr);
        return *placed;
    }

    // Declared before the game because members are destroyed in reverse order: the game goes
    // first, while the recorder is still held.
    std::shared_ptr<engine::RecordingAudioBackend> backend =
        std::make_shared<engine::RecordingAudioBackend>();
    MiniGameplay game;
};

constexpr ItemType ALL_KINDS[] = {ItemType::Bonus_Score, ItemType::Coin, ItemType::Magnet,
                                  ItemType::Mystery_Box, ItemType::Heart};

// Signed degrees of the turn that takes `from` to `to`: the angle itself has no direction, so the
// sign comes from whether the axis points up or down. Turning from 10 to 14 degrees about up gives
// 4, the way back gives -4, and no turn gives 0.
float TurnAboutUp(glm::quat from, glm::quat to) {
    glm::quat turn = glm::normalize(to * glm::inverse(from));
    return glm::degrees(glm::angle(turn)) * glm::sign(glm::axis(turn).y);
}

TEST(Pickups, AllButTheBonusPickupSpinAboutTheVerticalAtASpeedDrawnOnEachUse) {
    PickupGame g;
    auto& stair = g.game.LayStair(4);
    for (ItemType kind : ALL_KINDS) {
        game::ItemController& item = g.Place(kind, stair);
        // One frame passes before the first reading, so the two readings lie exactly one frame
        // apart with the pickup's first frame behind them.
        g.game.world.Step();
        glm::quat before = item.transform().Rotation();
        g.game.world.Step();
        int k = static_cast<int>(kind);
        if (kind == ItemType::Bonus_Score) {
            EXPECT_EQ(item.transform().Rotation(), before);
            continue;
        }
        EXPECT_GE(item.RotatingSpeed(), 150.0f) << k;
        EXPECT_LE(item.RotatingSpeed(), 300.0f) << k;
        // The speed is in degrees per second: with frames of 1/60 s, 150 to 300 means 2.5 to 5
        // degrees a frame. The signed turn also fixes the direction.
        EXPECT_NEAR(TurnAboutUp(before, item.transform().Rotation()), item.RotatingSpeed() * FRAME,
                    1e-3f)
            << k;
        glm::vec3 up = item.transform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(up.y, 1.0f, 1e-5f) << k << " stays upright";
    }
    // Freed and taken again: a new speed.
    auto& coin = g.game.manager->Pool(game::PoolKind::Coin).Element<game::ItemController>(0);
    float first = coin.RotatingSpeed();
    coin.ExplodeCoin();
    // The same address proves that the pool handed the freed coin out again, so a changed speed
    // below means a new draw on reuse and not merely another object.
    ASSERT_EQ(&g.Place(ItemType::Coin, stair), &coin);
    EXPECT_NE(coin.RotatingSpeed(), first);
}

TEST(Pickups, TouchingEachKindPlaysItsSoundShowsItsBurstDoesItsEffectAndFreesIt) {
    using game::PoolKind;
    struct Case {
        ItemType kind;
        const char* sound;
        PoolKind burst;
    };
    const Case cases[] = {
        {ItemType::Bonus_Score, "bonusScore", PoolKind::BonusScore},
        {ItemType::Coin, "coin", PoolKind::Coin},
        {ItemType::Magnet, "item", PoolKind::Magnet},
        {ItemType::Mystery_Box, "item", PoolKind::MysteryBox},
        {ItemType::Heart, "item", PoolKind::Heart},
    };
    for (const Case& c : cases) {
        int k = static_cast<int>(c.kind);
        PickupGame g;
        // With this single entry the mystery box has one possible outcome, so crazy mode can be
        // expected without fixing the random draw.
        g.game.manager->mysteryBoxEventData = {
            {game::MysteryBoxEventType::Maximum_Player_Speed, 1.0f}};
        game::ItemController& item = g.Place(c.kind, g.game.LayStair(1));
        g.game.LayStair(2);
        g.game.Begin();
        // Takes one of the three lives, so that a heart has one to give back: 3 - 1 = 2 for the
        // other kinds, 3 again for the heart.
        g.game.player->IncreasePlayerLifes(-1);
        g.game.world.Step(HOP + 2);

        // The reference stays usable after the touch because a freed pickup is switched off and
        // detached, not destroyed.
        EXPECT_FALSE(item.gameObject().activeSelf()) << k;
        EXPECT_EQ(item.transform().Parent(), nullptr) << k;
        EXPECT_EQ(g.OneShots(c.sound), 1) << k;
        EXPECT_EQ(g.game.manager->Burst(c.burst).InUse(), 1u) << k;
        // Each effect is checked for all five kinds, so a magnet that also paid a coin would fail
        // here.
        EXPECT_EQ(g.game.coins->Coins(), c.kind == ItemType::Coin ? 1 : 0) << k;
        EXPECT_EQ(g.game.player->IsOnMagnetMode(), c.kind == ItemType::Magnet) << k;
        EXPECT_EQ(g.game.player->IsOnCrazyMode(), c.kind == ItemType::Mystery_Box) << k;
        EXPECT_EQ(g.game.player->PlayerLifes(), c.kind == ItemType::Heart ? 3 : 2) << k;
        // The character's own contact pays the bonus.
        EXPECT_EQ(g.game.player->BonusScoreCount(), c.kind == ItemType::Bonus_Score ? 2 : 1) << k;
    }
}

TEST(Pickups, ExplodeCoinPaysOneCoinWithItsBurstButNoSound) {
    PickupGame g;
    game::ItemController& coin = g.Place(ItemType::Coin, g.game.LayStair(3));
    g.game.world.Step();
    // Called directly in a game that has not begun, so no contact can have paid the coin or played
    // the sound.
    coin.ExplodeCoin();
    EXPECT_EQ(g.game.coins->Coins(), 1);
    EXPECT_EQ(g.OneShots("coin"), 0);
    EXPECT_EQ(g.game.manager->Burst(game::PoolKind::Coin).InUse(), 1u);
    EXPECT_FALSE(coin.gameObject().activeSelf());
    EXPECT_EQ(coin.transform().Parent(), nullptr);
}

TEST(Pickups, AHeartTouchedByACharacterThatHasDiedStillAddsItsLife) {
    PickupGame g;
    // The last life goes on an obstacle hanging in the first hop's arc; the hidden character
    // then lands on stair 1 and its heart.
    glm::vec3 step = MiniGameplay::STAIR_STEP;
    // Height aimed at halfway through the hop: half the step's rise plus half the bouncing height,
    // on top of the standing height.
    float top =
        MiniGameplay::STANDING_HEIGHT + 0.5f * step.y + 0.5f * g.game.player->bouncingHeight;
    g.game.manager->CreateObstacle(glm::vec3(0.0f, top - 0.4f, 0.5f * step.z),
                                   g.game.firstStair->transform());
    game::ItemController& heart = g.Place(ItemType::Heart, g.game.LayStair(1));
    g.game.Begin();
    // Leaves one life of three, so a single obstacle hit is fatal.
    g.game.player->IncreasePlayerLifes(-2);
    // 33 / 2 + 2 is 18 frames, just past the middle of the hop where the obstacle hangs and well
    // before the landing.
    g.game.world.Step(HOP / 2 + 2);
    ASSERT_EQ(g.game.player->PlayerState(), game::PlayerState::Die);
    ASSERT_EQ(g.game.player->PlayerLifes(), 0);
    // Brings the total to 51 frames, beyond the landing at 33, so the heart has been reached.
    g.game.world.Step(HOP);
    EXPECT_EQ(g.game.player->PlayerLifes(), 1);
    EXPECT_FALSE(heart.gameObject().activeSelf());
}

}  // namespace
