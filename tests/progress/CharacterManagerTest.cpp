// The character roster: stored selection, owned flags and buying with coins.
#include <gtest/gtest.h>

#include "engine/platform/PrefsStore.h"
#include "progress/CoinManager.h"
#include "support/JsonFile.h"
#include "support/Roster.h"
#include "support/TestWorld.h"

namespace {

using game::CharacterInfo;
using game::CharacterManager;
using testing_support::BuildRoster;
using testing_support::TestWorld;
using testing_support::THREE_CHARACTERS;
using VelmoroGames::CoinManager;

// A fresh store, the coin service and the roster's first frame, then the given balance.
struct RosterGame {
    // The first frame runs before any coins are added, so the coin service has started by then. A
    // balance of 0 skips AddCoins and leaves the store as that first frame made it.
    explicit RosterGame(int balance) {
        world->BeginSceneBuild();
        coins = &world->CreateObject("CoinManager").AddComponent<CoinManager>();
        roster = &BuildRoster(*world, THREE_CHARACTERS);
        world->EndSceneBuild();
        world.Step();
        if (balance > 0) {
            coins->AddCoins(balance);
        }
    }
    [[nodiscard]] CharacterInfo& Info(std::size_t index) const {
        return *roster->characters[index]->GetComponent<CharacterInfo>();
    }
    // The world owns the objects behind the two pointers below, so they are valid only as long as
    // it lives.
    TestWorld world;
    CoinManager* coins = nullptr;
    CharacterManager* roster = nullptr;
};

TEST(CharacterRoster, AFreshInstallSelectsTheFirstAndOwnsOnlyTheFreeOnes) {
    RosterGame r(0);
    // Nothing has been stored yet, so this is the default index and not a saved one.
    EXPECT_EQ(CharacterManager::SelectedIndex(), 0);
    EXPECT_TRUE(r.Info(0).IsUnlocked());
    EXPECT_FALSE(r.Info(1).IsUnlocked());
    EXPECT_FALSE(r.Info(2).IsUnlocked());
}

TEST(CharacterRoster, TheSelectionIsStoredAndSavedOnEveryWrite) {
    RosterGame r(0);
    // Character 2 is not owned in this game, yet the index is stored all the same: the setter does
    // not ask about ownership.
    CharacterManager::SetSelectedIndex(2);
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("VELMORO_CURRENT_CHARACTER", -1), 2);
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty()) << "saved at once";
    EXPECT_EQ(CharacterManager::SelectedIndex(), 2);
}

TEST(CharacterRoster, AMixedCaseNameKeysItsOwnedFlagInUpperCase) {
    RosterGame r(1000);
    CharacterInfo& robot = r.Info(1);
    // Called by hand so that the name is in upper case before Unlock uses it as the key of the
    // owned flag.
    robot.Awake();
    EXPECT_EQ(robot.characterName, "ROBOT");
    ASSERT_TRUE(robot.Unlock());
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("ROBOT", 0), 1);
    EXPECT_FALSE(testing_support::CurrentPrefs().HasKey("Robot"));
}

struct UnlockCase {
    const char* name;
    std::size_t character;
    int balance;
    bool owned;
    int balanceAfter;
};

TEST(CharacterRoster, UnlockBuysWithEnoughCoinsAndOnlyThen) {
    // Character 1 costs 200: 350 leaves 150, exactly 200 leaves 0, and 199 is refused with the
    // balance untouched.
    const UnlockCase cases[] = {
        {"exact balance", 1, 200, true, 0},
        {"more than enough", 1, 350, true, 150},
        {"one coin short", 1, 199, false, 199},
        {"free", 0, 50, true, 50},
    };
    for (const UnlockCase& c : cases) {
        RosterGame r(c.balance);
        CharacterInfo& info = r.Info(c.character);
        info.Awake();
        EXPECT_EQ(info.Unlock(), c.owned) << c.name;
        EXPECT_EQ(info.IsUnlocked(), c.owned) << c.name;
        EXPECT_EQ(r.coins->Coins(), c.balanceAfter) << c.name;
        // The stored balance must match the one in memory. The default of -1 keeps a missing key
        // from passing as a balance of 0.
        EXPECT_EQ(testing_support::CurrentPrefs().GetInt("VELMORO_COINS", -1), c.balanceAfter)
            << c.name;
    }
}

TEST(CharacterRoster, APurchaseReachesTheDiskAsOneSaveAtOnce) {
    RosterGame r(350);
    engine::PrefsStore& store = testing_support::CurrentPrefs();
    // Puts the 350 coins on disk first, so the 150 found in the file later can only come from the
    // purchase.
    ASSERT_TRUE(store.Save());
    CharacterInfo& robot = r.Info(1);
    robot.Awake();
    ASSERT_TRUE(robot.Unlock());
    // Nothing waits for a later save: a kill right now finds both the flag and the lower balance.
    EXPECT_FALSE(store.IsDirty());
    // Reads the file itself, because the store would return the new values even if they had never
    // been written.
    const nlohmann::json saved = testing_support::ReadJson(store.FilePath());
    EXPECT_EQ(saved["ROBOT"]["value"], 1) << saved.dump();
    EXPECT_EQ(saved["VELMORO_COINS"]["value"], 150) << saved.dump();
}

TEST(CharacterRoster, UnlockingAnOwnedCharacterChargesNothing) {
    RosterGame r(600);
    CharacterInfo& ghost = r.Info(2);
    ghost.Awake();
    ASSERT_TRUE(ghost.Unlock());
    ASSERT_EQ(r.coins->Coins(), 100);
    // Ghost cost 500 of the 600, and the 100 left could not pay again. Success here shows that
    // ownership is settled before the balance is looked at.
    EXPECT_TRUE(ghost.Unlock());
    EXPECT_EQ(r.coins->Coins(), 100);
}

TEST(CharacterRoster, AFreeCharacterNeverTouchesTheStore) {
    RosterGame r(0);
    CharacterInfo& cubey = r.Info(0);
    cubey.Awake();
    // Clears what the setup left unsaved, so a dirty store at the end could only come from the two
    // calls below.
    testing_support::CurrentPrefs().Save();
    EXPECT_TRUE(cubey.Unlock());
    EXPECT_TRUE(cubey.IsUnlocked());
    // A free character counts as owned because of its price, so no flag is ever written for it.
    EXPECT_FALSE(testing_support::CurrentPrefs().HasKey("CUBEY"));
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty());
}

}  // namespace
