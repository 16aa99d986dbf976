// The character roster: stored selection, owned flags and buying with coins.
#include <gtest/gtest.h>

#include "engine/platform/PrefsStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/stairs/DrawnBounds.h"
#include "support/JsonFile.h"
#include "support/MiniGameplay.h"

namespace {

using game::CharacterInfo;
using game::CharacterManager;
using testing_support::MiniGameplay;
using testing_support::MiniGameplayOptions;

MiniGameplayOptions Roster() {
    return {.roster = {{"Cubey", 0, true}, {"Robot", 200, false}, {"Ghost", 500, false}}};
}

CharacterInfo& Info(MiniGameplay& game, std::size_t index) {
    return *game.roster->characters[index]->GetComponent<CharacterInfo>();
}

// A fresh store, the roster's first frame, then the given balance.
struct RosterGame {
    explicit RosterGame(int balance) {
        game.world.Step();
        if (balance > 0) {
            game.coins->AddCoins(balance);
        }
    }
    MiniGameplay game{Roster()};
};

TEST(CharacterRoster, AFreshInstallSelectsTheFirstAndOwnsOnlyTheFreeOnes) {
    RosterGame r(0);
    EXPECT_EQ(CharacterManager::SelectedIndex(), 0);
    EXPECT_TRUE(Info(r.game, 0).IsUnlocked());
    EXPECT_FALSE(Info(r.game, 1).IsUnlocked());
    EXPECT_FALSE(Info(r.game, 2).IsUnlocked());
}

TEST(CharacterRoster, TheSelectionIsStoredAndSavedOnEveryWrite) {
    RosterGame r(0);
    CharacterManager::SetSelectedIndex(2);
    EXPECT_EQ(engine::PrefsStore::Get().GetInt("VELMORO_CURRENT_CHARACTER", -1), 2);
    EXPECT_FALSE(engine::PrefsStore::Get().IsDirty()) << "saved at once";
    EXPECT_EQ(CharacterManager::SelectedIndex(), 2);
}

TEST(CharacterRoster, AMixedCaseNameKeysItsOwnedFlagInUpperCase) {
    RosterGame r(1000);
    CharacterInfo& robot = Info(r.game, 1);
    robot.Awake();
    EXPECT_EQ(robot.characterName, "ROBOT");
    ASSERT_TRUE(robot.Unlock());
    EXPECT_EQ(engine::PrefsStore::Get().GetInt("ROBOT", 0), 1);
    EXPECT_FALSE(engine::PrefsStore::Get().HasKey("Robot"));
}

struct UnlockCase {
    const char* name;
    std::size_t character;
    int balance;
    bool owned;
    int balanceAfter;
};

TEST(CharacterRoster, UnlockBuysWithEnoughCoinsAndOnlyThen) {
    const UnlockCase cases[] = {
        {"exact balance", 1, 200, true, 0},
        {"more than enough", 1, 350, true, 150},
        {"one coin short", 1, 199, false, 199},
        {"free", 0, 50, true, 50},
    };
    for (const UnlockCase& c : cases) {
        RosterGame r(c.balance);
        CharacterInfo& info = Info(r.game, c.character);
        info.Awake();
        EXPECT_EQ(info.Unlock(), c.owned) << c.name;
        EXPECT_EQ(info.IsUnlocked(), c.owned) << c.name;
        EXPECT_EQ(r.game.coins->Coins(), c.balanceAfter) << c.name;
        EXPECT_EQ(engine::PrefsStore::Get().GetInt("VELMORO_COINS", -1), c.balanceAfter) << c.name;
    }
}

TEST(CharacterRoster, APurchaseReachesTheDiskAsOneSaveAtOnce) {
    RosterGame r(350);
    engine::PrefsStore& store = engine::PrefsStore::Get();
    ASSERT_TRUE(store.Save());
    CharacterInfo& robot = Info(r.game, 1);
    robot.Awake();
    ASSERT_TRUE(robot.Unlock());
    // Nothing waits for a later save: a kill right now finds both the flag and the lower balance.
    EXPECT_FALSE(store.IsDirty());
    const nlohmann::json saved = testing_support::ReadJson(store.FilePath());
    EXPECT_EQ(saved["ROBOT"]["value"], 1) << saved.dump();
    EXPECT_EQ(saved["VELMORO_COINS"]["value"], 150) << saved.dump();
}

TEST(CharacterRoster, UnlockingAnOwnedCharacterChargesNothing) {
    RosterGame r(600);
    CharacterInfo& ghost = Info(r.game, 2);
    ghost.Awake();
    ASSERT_TRUE(ghost.Unlock());
    ASSERT_EQ(r.game.coins->Coins(), 100);
    EXPECT_TRUE(ghost.Unlock());
    EXPECT_EQ(r.game.coins->Coins(), 100);
}

TEST(CharacterRoster, AFreeCharacterNeverTouchesTheStore) {
    RosterGame r(0);
    CharacterInfo& cubey = Info(r.game, 0);
    cubey.Awake();
    engine::PrefsStore::Get().Save();
    EXPECT_TRUE(cubey.Unlock());
    EXPECT_TRUE(cubey.IsUnlocked());
    EXPECT_FALSE(engine::PrefsStore::Get().HasKey("CUBEY"));
    EXPECT_FALSE(engine::PrefsStore::Get().IsDirty());
}

TEST(CharacterRoster, AStoredIndexOutsideTheRosterIsClampedForTheGame) {
    struct Case {
        int stored;
        int used;
    };
    for (Case c : {Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        MiniGameplay game(Roster());
        CharacterManager::SetSelectedIndex(c.stored);
        game.world.Step();
        EXPECT_EQ(game.roster->SelectedCharacterIndex(), c.used) << "stored " << c.stored;
        EXPECT_EQ(CharacterManager::SelectedIndex(), c.stored) << "the store is left alone";
        // The character wears the clamped selection's body and the stairs its look.
        const auto* body = game.player->gameObject().GetComponent<engine::MeshRenderer>();
        const auto* chosen = game.roster->characters[static_cast<std::size_t>(c.used)]
                                 ->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(body->mesh, chosen->mesh) << "stored " << c.stored;
        EXPECT_EQ(body->material, chosen->material) << "stored " << c.stored;
        const auto* stair = game::DrawnRenderer(*game.firstStair);
        EXPECT_EQ(stair->mesh, Info(game, static_cast<std::size_t>(c.used)).stairMesh);
    }
}

}  // namespace
