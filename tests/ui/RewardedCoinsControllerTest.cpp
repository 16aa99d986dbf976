// The coin pop-up: coins paid one at a time, the sunburst, and payouts that come while one runs.
#include "ui/RewardedCoinsController.h"

#include <gtest/gtest.h>

#include <vector>

#include "progress/CoinManager.h"
#include "ui/ScreensFixture.h"

namespace {

using ui_test::Screens;

class Popup : public ::testing::Test {
protected:
    void SetUp() override {
        s.Start();
        coinsUpdated = VelmoroGames::CoinManager::CoinsUpdated.Subscribe(
            [this](int balance) { balances.push_back(balance); });
    }
    // Shows the pop-up and starts a payout on it, as the screens do.
    void Pay(int coins) {
        game::RewardedCoinsController& popup = Screens::Popup();
        popup.gameObject().SetActive(true);
        popup.StartReward(coins);
    }
    [[nodiscard]] static const std::string& Label() { return Screens::Popup().coinTxt->text; }
    [[nodiscard]] static bool Open() { return Screens::Popup().gameObject().activeSelf(); }
    [[nodiscard]] static bool BurstShown() { return Screens::Popup().sunbrust->activeSelf(); }

    Screens s;
    std::vector<int> balances;
    game::EventConnection coinsUpdated;
};

TEST_F(Popup, PaysFiveCoinsInFiveStepsAndCountsThemNotTheBalance) {
    VelmoroGames::CoinManager::Instance->AddCoins(30);
    balances.clear();
    const int before = Screens::Coins();
    Pay(5);
    EXPECT_EQ(balances, (std::vector<int>{before + 1})) << "the first coin at once";
    EXPECT_EQ(Label(), "1");
    EXPECT_FALSE(BurstShown());
    s.Step(2);
    EXPECT_EQ(balances.size(), 1u) << "0.04 s between coins";
    s.Step(1);
    EXPECT_EQ(balances.size(), 2u);
    s.Step(12);
    EXPECT_EQ(balances,
              (std::vector<int>{before + 1, before + 2, before + 3, before + 4, before + 5}));
    EXPECT_EQ(Label(), "5");
    EXPECT_TRUE(BurstShown());
    EXPECT_TRUE(Open());
    s.StepSeconds(3.0f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Screens::Coins(), before + 5);
}

TEST_F(Popup, ZeroCoinsLeavesTheLabelAndStillSpinsTheSunburstForThreeSeconds) {
    Screens::Popup().coinTxt->text = "7";
    const float angle = Screens::Popup().sunbrust->transform().LocalEulerAngles().z;
    Pay(0);
    EXPECT_TRUE(balances.empty());
    EXPECT_EQ(Label(), "7");
    EXPECT_TRUE(BurstShown());
    s.StepSeconds(1.0f);
    const float turned = std::fmod(
        Screens::Popup().sunbrust->transform().LocalEulerAngles().z - angle + 720.0f, 360.0f);
    // Turned in the frame it began and in each of the 61 stepped since: 62 frames.
    EXPECT_NEAR(turned, 62.0f / 60.0f * 100.0f, 0.1f) << "100 degrees a second";
    EXPECT_TRUE(Open());
    s.StepSeconds(2.1f);
    EXPECT_FALSE(Open());
}

TEST_F(Popup, ASecondPayoutWaitsForTheFirstAndBothArePaidInFull) {
    const int before = Screens::Coins();
    Pay(3);
    s.Step(2);
    Pay(4);  // while the first is counting
    EXPECT_EQ(Screens::Popup().PendingRewards(), 1);
    EXPECT_EQ(Label(), "1") << "the second waits its turn";
    // The first: 3 coins, then its three seconds of sunburst, with the pop-up open throughout.
    s.StepSeconds(3.0f);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Screens::Coins(), before + 3);
    EXPECT_TRUE(BurstShown());
    // The second then counts from 1 on the same pop-up, its sunburst hidden again.
    for (int i = 0; i < 30 && Screens::Coins() == before + 3; ++i) {
        s.Step();
    }
    EXPECT_EQ(Screens::Coins(), before + 4);
    EXPECT_EQ(Label(), "1");
    EXPECT_FALSE(BurstShown());
    EXPECT_TRUE(Open());
    s.StepSeconds(0.2f);
    EXPECT_EQ(Label(), "4");
    s.StepSeconds(3.1f);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Screens::Coins(), before + 7);
    EXPECT_FALSE(Screens::Popup().IsRewarding());
}

TEST_F(Popup, TwoRewardsStartedCloseTogetherThroughTheScreensAreBothPaid) {
    const int before = Screens::Coins();
    Screens::Ui().StartReward(0.0f, 10);
    Screens::Ui().StartReward(0.1f, 20);
    s.StepSeconds(12.0f);
    EXPECT_EQ(Screens::Coins(), before + 30);
    EXPECT_FALSE(Open());
}

}  // namespace
