// The gameplay screens: which panels show in which state, the lives and magnet displays, the
// revive count-down, the game-over layout and the daily reward caption.
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/PrefsStore.h"
#include "game/player/PlayerController.h"
#include "progress/DailyRewardManager.h"
#include "ui/ScreensFixture.h"

namespace {

using engine::AdShowResult;
using game::GameState;
using ui_test::Screens;

// The panels are checked right after Start and again right after the click, with no frame stepped
// between, so both changes must be made within the calls themselves.
TEST(UIManager, TheFirstLoadShowsTheStartScreenAndPlayShowsTheHud) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    EXPECT_STREQ(ui.ScreenName(), "Start");
    EXPECT_TRUE(Screens::Shown(ui.gameOverUI));
    EXPECT_TRUE(Screens::Shown(ui.playBtn));
    EXPECT_TRUE(Screens::Shown(ui.gameNameTxt));
    // Holds pointers to the manager's references, so the loop looks at the members themselves.
    for (const auto* hidden :
         {&ui.restartBtn, &ui.shareBtn, &ui.freeCoinsBtn, &ui.gameplayUI, &ui.reviveUI}) {
        EXPECT_FALSE(Screens::Shown(*hidden));
    }
    EXPECT_FALSE(Screens::Shown(ui.bestScoreTxt));
    EXPECT_FALSE(Screens::Shown(ui.dailyRewardBtn));
    EXPECT_FALSE(Screens::Shown(ui.shareImage));
    EXPECT_FALSE(Screens::Shown(ui.rewardedCoinsControl));

    ui.playBtn->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(s.Game().GameState(), GameState::Playing);
    EXPECT_TRUE(Screens::Shown(ui.gameplayUI));
    EXPECT_FALSE(Screens::Shown(ui.gameOverUI));
    EXPECT_FALSE(Screens::Shown(ui.magnetTimeImg));
    EXPECT_TRUE(Screens::HeartFull(ui.heart_2)) << "a run starts with three lives shown";
}

// Counts 0 to 2 fill that many hearts from the left; the other counts tried, 3, 5 and -1, fill all
// three.
TEST(UIManager, LifeMarksFollowTheLifeCount) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    struct Case {
        int lifeCount;
        bool full[3];
    };
    const Case cases[] = {{0, {false, false, false}}, {1, {true, false, false}},
                          {2, {true, true, false}},   {3, {true, true, true}},
                          {5, {true, true, true}},    {-1, {true, true, true}}};
    for (const Case& c : cases) {
        ui.UpdateLifesUI(c.lifeCount);
        // HeartFull looks at the active flag of the heart's first child, not at what is on screen,
        // so it works here although Play was not pressed and the HUD is still hidden.
        EXPECT_EQ(Screens::HeartFull(ui.heart_0), c.full[0]) << c.lifeCount;
        EXPECT_EQ(Screens::HeartFull(ui.heart_1), c.full[1]) << c.lifeCount;
        EXPECT_EQ(Screens::HeartFull(ui.heart_2), c.full[2]) << c.lifeCount;
    }
}

TEST(UIManager, TheMagnetBarEmptiesAndIsHiddenAndRefilledWhenThePlayerDies) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    ui.PlayBtn();
    s.Step();
    ui.HandleMagnetTime(10.0f);
    EXPECT_TRUE(Screens::Shown(ui.magnetTimeImg));
    s.StepSeconds(5.0f);
    // Five of ten seconds leave half the bar. The tolerance of 0.03 is 0.3 s of a ten-second
    // magnet.
    EXPECT_NEAR(ui.magnetTimeImg->fillAmount, 0.5f, 0.03f);
    // A death with time left: the display goes at once, full again for the next magnet.
    // Steered off the staircase, the character falls.
    s.ads.keys.right = true;
    // The limit of 600 frames, ten seconds, keeps the loop from running forever if the character
    // never falls; the assertion after it then reports that.
    for (int i = 0;
         i < 600 && game::PlayerController::Instance->PlayerState() != game::PlayerState::Die;
         ++i) {
        s.Step();
    }
    ASSERT_EQ(game::PlayerController::Instance->PlayerState(), game::PlayerState::Die);
    s.Step(2);
    // Asks for the bar's own flag rather than Shown, which would also be false if only the HUD
    // around it were hidden.
    EXPECT_FALSE(ui.magnetTimeImg->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui.magnetTimeImg->fillAmount, 1.0f);
}

// Looks at the bar on both sides of its one second: still up at 0.5 s, gone at 1.1 s. The fill
// must be back at 1 although it has just run down, so that the next magnet starts with a full bar.
TEST(UIManager, AMagnetThatRunsOutHidesItsBar) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    ui.PlayBtn();
    ui.HandleMagnetTime(1.0f);
    s.StepSeconds(0.5f);
    EXPECT_TRUE(ui.magnetTimeImg->gameObject().activeSelf());
    s.StepSeconds(0.6f);
    EXPECT_FALSE(ui.magnetTimeImg->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui.magnetTimeImg->fillAmount, 1.0f);
}

TEST(UIManager, AfterAGameOverTheNextLoadPlaysAtOnceWithoutTheStartScreen) {
    Screens s;
    s.Start();
    s.Game().PlayingGame();
    s.Game().GameOver();
    // The flag is static, so it outlives the scene and tells the next load to skip the start
    // screen.
    ASSERT_TRUE(game::GameManager::isRestart);
    // Back from the character screen: the gameplay scene loads again.
    s.Game().LoadScene("Gameplay", 0.0f);
    s.Step(3);
    // Fetched only after the load: a reference taken earlier would belong to the manager of the
    // scene that was replaced.
    game::UIManager& ui = Screens::Ui();
    EXPECT_EQ(game::GameManager::Instance->GameState(), GameState::Playing);
    EXPECT_STREQ(ui.ScreenName(), "Playing");
    EXPECT_TRUE(Screens::Shown(ui.gameplayUI));
    EXPECT_FALSE(Screens::Shown(ui.gameOverUI));
}

TEST(UIManager, TheGameOverScreenOpensHalfASecondLaterAndDecidesFreeCoinsThen) {
    // Each pass builds its own scene, and the network's readiness is set before the start, so the
    // layout finds it settled.
    for (const bool videoReady : {false, true}) {
        Screens s;
        s.ads.sdk->ready[ui_test::REWARDED] = videoReady;
        s.Start();
        game::UIManager& ui = Screens::Ui();
        ui.PlayBtn();
        s.Step(5);
        s.Game().GameOver();
        // 0.4 s and then 0.2 s more put one check on each side of the half-second delay.
        s.StepSeconds(0.4f);
        EXPECT_FALSE(Screens::Shown(ui.restartBtn)) << "not before 0.5 s";
        s.StepSeconds(0.2f);
        EXPECT_TRUE(Screens::Shown(ui.gameOverUI));
        EXPECT_FALSE(Screens::Shown(ui.gameplayUI));
        EXPECT_FALSE(Screens::Shown(ui.gameNameTxt));
        EXPECT_FALSE(Screens::Shown(ui.playBtn));
        EXPECT_TRUE(Screens::Shown(ui.bestScoreTxt));
        EXPECT_TRUE(Screens::Shown(ui.restartBtn));
        EXPECT_TRUE(Screens::Shown(ui.shareBtn));
        EXPECT_TRUE(Screens::Shown(ui.dailyRewardBtn));
        EXPECT_EQ(Screens::Shown(ui.freeCoinsBtn), videoReady);
        // No capture was made in this run: no picture and no empty frame.
        EXPECT_FALSE(Screens::Shown(ui.shareImage));

        // The readiness at layout time holds, whatever the network says later.
        s.ads.sdk->ready[ui_test::REWARDED] = !videoReady;
        // The network now says the opposite of what it said at layout time. A button that followed
        // it live would flip within this second.
        s.StepSeconds(1.0f);
        EXPECT_EQ(Screens::Shown(ui.freeCoinsBtn), videoReady);
        EXPECT_STREQ(ui.ScreenName(), "GameOver");
    }
}

TEST(UIManager, FreeCoinsHidesItsButtonAndPaysTheVideoThroughThePopup) {
    Screens s;
    s.ads.sdk->ready[ui_test::REWARDED] = true;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    ui.PlayBtn();
    s.Step(5);
    s.Game().GameOver();
    // The run ended by decree: the character is taken off the path, so that no coin it would
    // still meet mixes with the reward.
    game::PlayerController::Instance->gameObject().SetActive(false);
    s.StepSeconds(0.6f);
    ASSERT_TRUE(Screens::Shown(ui.freeCoinsBtn));
    // Read after the character is gone and before the click, so the difference below is the reward
    // alone.
    const int before = Screens::Coins();
    ui.freeCoinsBtn->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Screens::Shown(ui.freeCoinsBtn));
    s.StepSeconds(0.3f);
    // Fatal, because the next line ends a running video and needs one to have been shown.
    ASSERT_EQ(s.ads.sdk->shows.size(), 1u);
    s.ads.sdk->EndVideo(AdShowResult::Finished);
    // Long enough for the largest payout: a coin takes three frames, so 75 coins need about 3.7 s,
    // and the sunburst adds 3 s.
    s.StepSeconds(8.0f);
    const int paid = Screens::Coins() - before;
    // The amount is not fixed, so its range and its step are checked: 40, 45 and so on up to 75.
    EXPECT_GE(paid, 40);
    EXPECT_LE(paid, 75);
    EXPECT_EQ(paid % 5, 0);
}

// The revive offer opens 0.5 s after the death and ends in one of three ways.
class ReviveOffer : public ::testing::Test {
protected:
    // Leaves each test with the offer just opened, about 0.1 s into its four seconds. A failed
    // assertion in here keeps the test body from running, so the bodies may rely on the Revive
    // state.
    void SetUp() override {
        s.ads.sdk->ready[ui_test::REWARDED] = true;
        s.Start();
        Screens::Ui().PlayBtn();
        // A few landings, then steered off the staircase: the fall offers the revive.
        s.Step(120);
        s.ads.keys.right = true;
        for (int i = 0; i < 600 && s.Game().GameState() == GameState::Playing; ++i) {
            s.Step();
        }
        // The key is released so that a revived character is not steered off the path again.
        s.ads.keys.right = false;
        ASSERT_EQ(s.Game().GameState(), GameState::Revive);
        s.StepSeconds(0.4f);
        ASSERT_FALSE(Screens::Shown(Screens::Ui().reviveUI)) << "not before 0.5 s";
        s.StepSeconds(0.2f);
        ASSERT_TRUE(Screens::Shown(Screens::Ui().reviveUI));
        ASSERT_STREQ(Screens::Ui().ScreenName(), "Revive");
    }
    Screens s;
};

TEST_F(ReviveOffer, RunningOutOfTimeEndsTheRun) {
    game::UIManager& ui = Screens::Ui();
    s.StepSeconds(2.0f);
    // With the 0.1 s from SetUp, about 2.1 of 4 s are gone, which leaves a fill near 0.475, within
    // the tolerance.
    EXPECT_NEAR(ui.reviveCoverImg->fillAmount, 0.5f, 0.05f) << "the cover shrinks with the time";
    EXPECT_EQ(s.Game().GameState(), GameState::Revive);
    // Brings the total to about 4.2 s, just past the end of the offer.
    s.StepSeconds(2.1f);
    EXPECT_EQ(s.Game().GameState(), GameState::GameOver);
    EXPECT_FALSE(Screens::Shown(ui.reviveUI));
}

TEST_F(ReviveOffer, SkipEndsTheRunAtOnce) {
    game::UIManager& ui = Screens::Ui();
    s.StepSeconds(1.0f);
    ui.SkipBtn();
    EXPECT_EQ(s.Game().GameState(), GameState::GameOver);
    EXPECT_FALSE(Screens::Shown(ui.reviveUI));
    // Runs past the moment the count-down would have ended, to show that nothing more happens
    // after a skip.
    s.StepSeconds(5.0f);
    EXPECT_EQ(s.Game().GameState(), GameState::GameOver);
    EXPECT_TRUE(s.ads.sdk->shows.empty());
}

TEST_F(ReviveOffer, AWatchedVideoPlaysOnAndTheCountDownStopsWithoutEndingTheRun) {
    game::UIManager& ui = Screens::Ui();
    s.StepSeconds(1.0f);
    // The manager has no reference to this button in use here, so it is found by its path under
    // the panel, and the click goes the way a player's would.
    ui.reviveUI->transform()
        .Find("Card")
        ->Find("reviveBtn")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->Click();
    EXPECT_FALSE(Screens::Shown(ui.reviveUI));
    s.StepSeconds(0.3f);
    ASSERT_EQ(s.ads.sdk->shows.size(), 1u);
    s.ads.sdk->EndVideo(AdShowResult::Finished);
    // The result of the video is given a couple of frames to reach the game before the state is
    // read.
    s.Step(2);
    EXPECT_EQ(s.Game().GameState(), GameState::Playing);
    EXPECT_TRUE(s.Game().IsRevived());
    // Well past the offer's four seconds: the stopped count-down calls nothing. (The revived
    // character, unsteered and with one life, may die again: that death is its own.)
    s.StepSeconds(4.0f);
    if (s.Game().GameState() != GameState::Playing) {
        // The first death opened the offer. If the count-down had ended the run instead, the count
        // would still be 1.
        EXPECT_EQ(game::PlayerController::Instance->Deaths(), 2);
    }
    EXPECT_FALSE(Screens::Shown(ui.reviveUI));
}

TEST(UIManager, TheDailyRewardReadsGrapThenCountsDownTruncatedAndPaysHalfASecondLater) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    ui.PlayBtn();
    s.Game().GameOver();
    s.StepSeconds(0.6f);
    ASSERT_TRUE(Screens::Shown(ui.dailyRewardBtn));
    EXPECT_EQ(ui.dailyRewardText->text, "Grap");
    EXPECT_TRUE(ui.dailyRewardBtn->interactable);

    const int before = Screens::Coins();
    // The click starts the new wait at once, while the coins come only with the pop-up half a
    // second later.
    ui.dailyRewardBtn->Click();
    EXPECT_FALSE(VelmoroGames::DailyRewardManager::Instance->CanRewardNow())
        << "the new wait starts at once";
    // One frame later 5:59:59.98 are left, which reads 5:59:59: cut, not rounded.
    engine::Clock::AdvanceFake(ui_test::TICKS_PER_SECOND / 60);
    // The fake clock stands still while frames are stepped, so it has to be moved by hand; the
    // step then lets the caption pick up the new time.
    s.Step();
    EXPECT_EQ(ui.dailyRewardText->text, "5:59:59");
    EXPECT_FALSE(ui.dailyRewardBtn->interactable);
    EXPECT_FALSE(Screens::Shown(ui.rewardedCoinsControl));
    s.StepSeconds(0.4f);
    EXPECT_FALSE(Screens::Shown(ui.rewardedCoinsControl)) << "not before 0.5 s";
    s.StepSeconds(0.2f);
    EXPECT_TRUE(Screens::Shown(ui.rewardedCoinsControl));

    // Parts without leading zeros: 5 h 3 min 9 s left.
    engine::Clock::AdvanceFake((56 * 60 + 50) * ui_test::TICKS_PER_SECOND);
    s.Step();
    // 56 min 50 s are 3410 s. Six hours less that and the one frame leave 18189.98 s, cut to
    // 18189: 5 h, 3 min and 9 s.
    EXPECT_EQ(ui.dailyRewardText->text, "5:3:9");

    s.StepSeconds(10.0f);
    const int paid = Screens::Coins() - before;
    // The amount is not fixed, so only its range is checked.
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 150);
    EXPECT_FALSE(Screens::Shown(ui.rewardedCoinsControl)) << "the pop-up closes by itself";
}

TEST(UIManager, TheSwitchesShowTheStoredSoundStateAfterTheNextFrame) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    EXPECT_TRUE(ui.soundOnBtn->activeSelf());
    EXPECT_FALSE(ui.soundOffBtn->activeSelf());
    // The toggles change the stored setting; the pictures follow in the next frame, so the checks
    // before and after the step differ.
    ui.ToggleSound();
    ui.ToggleMusic();
    EXPECT_TRUE(ui.soundOnBtn->activeSelf()) << "the switch leaves its pictures to the refresh";
    s.Step();
    EXPECT_FALSE(ui.soundOnBtn->activeSelf());
    EXPECT_TRUE(ui.soundOffBtn->activeSelf());
    EXPECT_FALSE(ui.musicOnBtn->activeSelf());
    EXPECT_TRUE(ui.musicOffBtn->activeSelf());
    // The two entries run in opposite senses: 1 here means the sound is off, while 0 below means
    // the music is off. The fallback of 1 there makes a missing entry fail the check.
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("MutePreference"), 1);
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("MusicPreference", 1), 0);
}

TEST(UIManager, SettingsAndBackSlideTheTwoButtonGroups) {
    Screens s;
    s.Start();
    game::UIManager& ui = Screens::Ui();
    ui.SettingBtn();
    // No frame is stepped after either call, so the animators must report the new state at once.
    // The half second between the calls lets the first slide run before it is reversed.
    EXPECT_EQ(ui.servicesAnim->CurrentState(), ui.servicesBtns_Hide);
    EXPECT_EQ(ui.settingAnim->CurrentState(), ui.settingBtns_Show);
    s.StepSeconds(0.5f);
    ui.BackBtn();
    EXPECT_EQ(ui.settingAnim->CurrentState(), ui.settingBtns_Hide);
    EXPECT_EQ(ui.servicesAnim->CurrentState(), ui.servicesBtns_Show);
}

TEST(UIManager, TheReportListsTheVisibleButtonsInWindowPixels) {
    Screens s;
    s.Start();
    s.Step();
    nlohmann::json report;
    // The world gathers the report from its running scene; the frame stepped before it lets the
    // start screen settle first.
    s.ads.scene.world->Report(report);
    EXPECT_EQ(report["screen"], "Start");
    std::vector<std::string> names;
    for (const auto& button : report["buttons"]) {
        names.push_back(button["name"]);
        const auto& rect = button["rect"];
        // Each rect is x, y, width and height, with y counted down from the top. Fatal on another
        // size, since all four are indexed below.
        ASSERT_EQ(rect.size(), 4u);
        EXPECT_GE(rect[0].get<int>(), 0);
        EXPECT_GE(rect[1].get<int>(), 0);
        // The edges are checked against a window of 720x1280, the size this scene runs at.
        EXPECT_LE(rect[0].get<int>() + rect[2].get<int>(), 720);
        EXPECT_LE(rect[1].get<int>() + rect[3].get<int>(), 1280);
        EXPECT_TRUE(button["interactable"].get<bool>());
    }
    // The settings group waits off screen, faded out: not visible.
    EXPECT_EQ(names, (std::vector<std::string>{"playBtn", "settingBtn", "rateAppBtn",
                                               "facebookShareBtn", "characterBtn"}));
    // The play button sits in the lower middle of the portrait window.
    const auto& play = report["buttons"][0]["rect"];
    // Left edge plus half the width gives the button's middle, which must be half of 720.
    EXPECT_EQ(play[0].get<int>() + play[2].get<int>() / 2, 360);
    // 640 is half the window's height, so even the button's top edge lies in the lower half.
    EXPECT_GT(play[1].get<int>(), 640);
}

}  // namespace
