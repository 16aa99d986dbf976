// A claimed reward is owed before the pop-up counts it in: whatever ends the game during the
// count-up (a kill, a scene load, the pop-up hidden), the stored balance plus the stored owed
// coins make the whole reward, and the rest is paid through the pop-up later.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerController.h"
#include "progress/CoinManager.h"
#include "progress/DailyRewardManager.h"
#include "support/JsonFile.h"
#include "ui/ScreensFixture.h"

namespace {

using engine::AdShowResult;
using ui_test::Screens;
using VelmoroGames::CoinManager;

int StoredInt(const char* key) {
    return testing_support::CurrentPrefs().GetInt(key, 0);
}

int StoredWealth() {
    return StoredInt(CoinManager::PPK_COINS) + StoredInt(CoinManager::PPK_OWED_COINS);
}

// The value under key in the file itself, as a kill would leave it; 0 when absent.
int SavedInt(const nlohmann::json& saved, const char* key) {
    return saved.contains(key) ? saved[key]["value"].get<int>() : 0;
}

nlohmann::json SavedFile() {
    return testing_support::ReadJson(testing_support::CurrentPrefs().FilePath());
}

// The game-over screen of a run that ended by decree, its character taken off the path so
// that no coin it would still meet mixes with a reward.
void ReachGameOver(Screens& s) {
    Screens::Ui().PlayBtn();
    s.Step(5);
    s.Game().GameOver();
    game::PlayerController::Instance->gameObject().SetActive(false);
    s.StepSeconds(0.6f);
}

bool PopupShown() {
    return Screens::Shown(Screens::Ui().rewardedCoinsControl);
}

// Steps until the pop-up has closed (with a bound), as the player would wait for it.
void StepUntilPaid(Screens& s) {
    s.StepSeconds(0.6f);
    for (int i = 0; i < 60 * 20 && PopupShown(); ++i) {
        s.Step();
    }
    ASSERT_FALSE(PopupShown());
}

TEST(OwedReward, TheDailyRewardIsOwedInTheSameSaveAsItsTime) {
    Screens s;
    s.Start();
    ReachGameOver(s);
    const int before = Screens::Coins();
    ASSERT_TRUE(testing_support::CurrentPrefs().Save());
    Screens::Ui().dailyRewardBtn->Click();
    // Saved at once, the pop-up not shown yet: a kill now keeps the whole reward.
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty());
    const nlohmann::json saved = SavedFile();
    const int owed = SavedInt(saved, CoinManager::PPK_OWED_COINS);
    EXPECT_GE(owed, 100) << saved.dump();
    EXPECT_LE(owed, 150) << saved.dump();
    EXPECT_EQ(SavedInt(saved, CoinManager::PPK_COINS), before) << saved.dump();
    EXPECT_EQ(saved[VelmoroGames::DailyRewardManager::NextRewardTimePPK]["value"],
              testing_support::CurrentPrefs().GetString(
                  VelmoroGames::DailyRewardManager::NextRewardTimePPK))
        << saved.dump();
}

TEST(OwedReward, EveryMomentOfTheCountUpHoldsTheWholeRewardAndTheBalanceRisesCoinByCoin) {
    Screens s;
    s.Start();
    ReachGameOver(s);
    const int before = Screens::Coins();
    Screens::Ui().dailyRewardBtn->Click();
    const int whole = StoredWealth();
    std::vector<int> balances;
    game::EventConnection counted =
        CoinManager::CoinsUpdated.Subscribe([&](int balance) { balances.push_back(balance); });
    s.StepSeconds(0.6f);
    ASSERT_TRUE(PopupShown());
    for (int frame = 0; frame < 60 * 12 && PopupShown(); ++frame) {
        // What any save would write now (the periodic one, or the last one at a SIGTERM).
        ASSERT_EQ(StoredWealth(), whole) << "frame " << frame;
        if (frame == 90) {
            ASSERT_TRUE(testing_support::CurrentPrefs().Save());
            const nlohmann::json saved = SavedFile();
            EXPECT_EQ(SavedInt(saved, CoinManager::PPK_COINS) +
                          SavedInt(saved, CoinManager::PPK_OWED_COINS),
                      whole)
                << saved.dump();
            EXPECT_GT(SavedInt(saved, CoinManager::PPK_OWED_COINS), 0) << "mid-count";
        }
        s.Step();
    }
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Screens::Coins(), whole);
    EXPECT_EQ(StoredInt(CoinManager::PPK_OWED_COINS), 0);
    ASSERT_EQ(static_cast<int>(balances.size()), whole - before) << "one coin at a time";
    for (std::size_t i = 0; i < balances.size(); ++i) {
        EXPECT_EQ(balances[i], before + static_cast<int>(i) + 1);
    }
}

TEST(OwedReward, WhatTheLastRunStillOwedIsPaidThroughThePopupAtTheNextStart) {
    Screens s;
    testing_support::CurrentPrefs().SetInt(CoinManager::PPK_COINS, 50);
    testing_support::CurrentPrefs().SetInt(CoinManager::PPK_OWED_COINS, 90);
    s.Start();
    ASSERT_STREQ(Screens::Ui().ScreenName(), "Start");
    EXPECT_EQ(Screens::Coins(), 50) << "not counted in before the pop-up shows";
    s.StepSeconds(0.6f);
    EXPECT_TRUE(PopupShown());
    StepUntilPaid(s);
    EXPECT_EQ(Screens::Coins(), 140);
    EXPECT_EQ(StoredInt(CoinManager::PPK_COINS), 140);
    EXPECT_EQ(StoredInt(CoinManager::PPK_OWED_COINS), 0);
    EXPECT_EQ(Screens::Ui().rewardedCoinsControl->coinTxt->text, "90");
}

// The rest is paid on the start screen only while it lasts: play begun before the pop-up shows,
// or while it counts, leaves the rest owed until the game-over screen.
TEST(OwedReward, AnOwedRestIsNeverCountedOverARun) {
    for (const float playAfter : {0.2f, 1.5f}) {
        SCOPED_TRACE(playAfter);
        Screens s;
        testing_support::CurrentPrefs().SetInt(CoinManager::PPK_COINS, 50);
        testing_support::CurrentPrefs().SetInt(CoinManager::PPK_OWED_COINS, 90);
        s.Start();
        s.StepSeconds(playAfter);
        const int counted = Screens::Coins() - 50;
        ASSERT_LT(counted, 90);
        Screens::Ui().PlayBtn();
        for (int frame = 0; frame < 120; ++frame) {
            s.Step();
            ASSERT_FALSE(PopupShown()) << "frame " << frame;
        }
        EXPECT_EQ(Screens::Coins(), 50 + counted);
        EXPECT_EQ(StoredWealth(), 140);
        s.Game().GameOver();
        game::PlayerController::Instance->gameObject().SetActive(false);
        s.StepSeconds(0.6f);
        StepUntilPaid(s);
        EXPECT_EQ(Screens::Coins(), 140);
        EXPECT_EQ(StoredInt(CoinManager::PPK_OWED_COINS), 0);
    }
}

TEST(OwedReward, ANegativeStoredOwedCountIsTakenAsNothingOwed) {
    Screens s;
    testing_support::CurrentPrefs().SetInt(CoinManager::PPK_COINS, 20);
    testing_support::CurrentPrefs().SetInt(CoinManager::PPK_OWED_COINS, -7);
    s.Start();
    s.StepSeconds(1.0f);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Screens::Coins(), 20);
    EXPECT_EQ(StoredInt(CoinManager::PPK_OWED_COINS), 0);
}

// Each way a count-up can be cut short in a running game; the rest is paid on the next
// start or game-over screen.
struct Interruption {
    const char* what;
    float afterClick;  // seconds from "Grap" to the interruption; below 0: once the sunburst shows
    void (*interrupt)(Screens& s);
};

void HidePopup(Screens&) {
    Screens::Ui().rewardedCoinsControl->gameObject().SetActive(false);
}

void ReloadAndLoseAgain(Screens& s) {
    s.Game().LoadScene("Gameplay", 0.0f);
    s.Step(3);
    ASSERT_STREQ(Screens::Ui().ScreenName(), "Playing") << "after a game over, play begins";
    EXPECT_FALSE(PopupShown()) << "never paid over a run";
    ReachGameOver(s);
}

const Interruption INTERRUPTIONS[] = {
    {"the pop-up hidden mid-count", 1.5f, HidePopup},
    {"the pop-up hidden during the sunburst", -1.0f, HidePopup},
    {"a scene load mid-count", 1.5f, ReloadAndLoseAgain},
    {"a scene load before the pop-up shows", 0.2f, ReloadAndLoseAgain},
};

TEST(OwedReward, ACountUpCutShortPaysTheRestLater) {
    for (const Interruption& c : INTERRUPTIONS) {
        SCOPED_TRACE(c.what);
        Screens s;
        s.Start();
        ReachGameOver(s);
        const int before = Screens::Coins();
        Screens::Ui().dailyRewardBtn->Click();
        const int whole = StoredWealth();
        ASSERT_GE(whole - before, 100);
        if (c.afterClick >= 0.0f) {
            s.StepSeconds(c.afterClick);
        } else {
            s.StepSeconds(0.6f);
            for (int i = 0; i < 60 * 10 && !Screens::Popup().sunbrust->activeSelf(); ++i) {
                s.Step();
            }
            ASSERT_EQ(Screens::Coins(), whole) << "all counted";
        }
        c.interrupt(s);
        EXPECT_EQ(StoredWealth(), whole);
        StepUntilPaid(s);
        EXPECT_EQ(Screens::Coins(), whole);
        EXPECT_EQ(StoredInt(CoinManager::PPK_OWED_COINS), 0);
    }
}

TEST(OwedReward, AFreeCoinsVideoIsOwedAndSavedWhenItsRewardIsGranted) {
    Screens s;
    s.ads.sdk->ready[ui_test::REWARDED] = true;
    s.Start();
    ReachGameOver(s);
    const int before = Screens::Coins();
    Screens::Ui().freeCoinsBtn->GetComponent<engine::Button>()->Click();
    s.StepSeconds(0.3f);
    ASSERT_EQ(s.ads.sdk->shows.size(), 1u);
    s.ads.sdk->EndVideo(AdShowResult::Finished);
    s.Step();
    ASSERT_FALSE(PopupShown()) << "the pop-up comes a moment later";
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty());
    const nlohmann::json saved = SavedFile();
    const int owed = SavedInt(saved, CoinManager::PPK_OWED_COINS);
    EXPECT_GE(owed, 40) << saved.dump();
    EXPECT_LE(owed, 75) << saved.dump();
    EXPECT_EQ(SavedInt(saved, CoinManager::PPK_COINS), before) << saved.dump();
    StepUntilPaid(s);
    EXPECT_EQ(Screens::Coins(), before + owed);
    EXPECT_EQ(StoredInt(CoinManager::PPK_OWED_COINS), 0);
}

// Only owed coins are handed back: a payout nobody owed (nothing is stored as owed) that is cut
// short is not paid again.
TEST(OwedReward, APayoutNobodyOwedIsNotPaidAgainWhenCutShort) {
    Screens s;
    s.Start();
    ReachGameOver(s);
    const int before = Screens::Coins();
    game::RewardedCoinsController& popup = Screens::Popup();
    popup.gameObject().SetActive(true);
    popup.StartReward(10);
    s.StepSeconds(0.1f);
    popup.gameObject().SetActive(false);
    const int counted = Screens::Coins() - before;
    ASSERT_GT(counted, 0);
    ASSERT_LT(counted, 10);
    s.StepSeconds(3.0f);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Screens::Coins(), before + counted);
}

}  // namespace
