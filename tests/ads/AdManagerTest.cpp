// AdManager in the real gameplay scene over a scripted network: interstitial count-downs, the
// rewarded-video mailbox and what its outcomes do to the run, and rewards kept for later screens.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneManager.h"
#include "support/AdsFixture.h"
#include "ui/UIManager.h"

namespace {

using ads_test::AdsScene;
using engine::AdShowResult;
using game::GameState;
using game::InterstitialAdType;
using game::RewardedAdType;
using game::ShowAdConfig;

constexpr const char* INTERSTITIAL = "video";
constexpr const char* REWARDED = "rewardedVideo";

// The state and delay stay at ShowAdConfig's defaults. The tests here depend on those defaults
// counting game overs and showing within the 0.2 s that ShowsPerGameOver waits.
ShowAdConfig Rule(int count,
                  std::vector<InterstitialAdType> networks = {InterstitialAdType::PLATFORM}) {
    ShowAdConfig rule;
    rule.GameStateCountForShowingAd = count;
    rule.ListInterstitialAdType = std::move(networks);
    return rule;
}

// Interstitials shown after each of `gameOvers` entries into GameOver, each counted once its
// delay has passed.
std::vector<int> ShowsPerGameOver(AdsScene& ads, int gameOvers) {
    std::vector<int> shows;
    for (int i = 0; i < gameOvers; ++i) {
        // The size is taken afresh for each game over, so an entry in the result is the number of
        // new shows and not the running total.
        const std::size_t before = ads.sdk->shows.size();
        ads.EnterGameOver();
        // The wait must outlast the rule's delay. A shorter one would book the show under the
        // following game over and shift the whole list by one place.
        ads.StepSeconds(0.2f);
        shows.push_back(static_cast<int>(ads.sdk->shows.size() - before));
    }
    return shows;
}

// Each case plays as many game overs as its expected list is long and compares the whole list, so
// a show that comes too early fails as surely as a missing one. With counts 2 and 3, the first
// rule fires at game overs 2, 4 and 6 and the second at 3 and 6, which gives 0, 1, 1, 1, 0, 2.
TEST(AdManager, InterstitialRulesCountTheirStateAndStartAgainAfterEachTry) {
    using enum InterstitialAdType;
    struct Case {
        const char* what;
        std::vector<ShowAdConfig> rules;
        std::vector<int> expected;  // interstitials after game over 1, 2, ...
    };
    const std::vector<Case> cases = {
        {"the defaults: every third", {Rule(3)}, {0, 0, 1, 0, 0, 1, 0}},
        {"two rules count on their own", {Rule(2), Rule(3)}, {0, 1, 1, 1, 0, 2}},
        {"AdMob is never ready, so the platform is tried",
         {Rule(3, {ADMOB, PLATFORM})},
         {0, 0, 1, 0, 0, 1}},
        {"AdMob alone shows nothing", {Rule(1, {ADMOB})}, {0, 0, 0}},
        {"a count of 1 tries every time", {Rule(1)}, {1, 1, 1}},
        {"so does 0", {Rule(0)}, {1, 1, 1}},
        {"and less", {Rule(-2)}, {1, 1, 1}},
        {"no rules, no interstitials", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps counts and recorded shows from leaking into the next
        // one.
        AdsScene ads;
        ads.sdk->ready[INTERSTITIAL] = true;
        ads.Load();
        // The rules go in between Load and Start because the manager fills its counts from them
        // when it starts.
        ads.Ads().listShowInterstitialAdConfig = c.rules;
        ads.Start();
        EXPECT_EQ(ShowsPerGameOver(ads, static_cast<int>(c.expected.size())), c.expected);
        for (const auto& show : ads.sdk->shows) {
            EXPECT_EQ(show.placementId, INTERSTITIAL);
            EXPECT_FALSE(show.options.resultCallback) << "interstitials report nothing";
        }
    }
}

// The rule listens for Revive, so the game over with a full second of waiting must leave the
// network untouched. Then the delay is bracketed: nothing after 0.45 s, one show after 0.55 s.
TEST(AdManager, AnInterstitialComesAfterItsDelayAndOnlyOnTheRulesState) {
    AdsScene ads;
    ads.sdk->ready[INTERSTITIAL] = true;
    ads.Load();
    ShowAdConfig rule = Rule(1);
    rule.GameStateForShowingAd = GameState::Revive;
    rule.ShowingAdDelay = 0.5f;
    ads.Ads().listShowInterstitialAdConfig = {rule};
    ads.Start();
    ads.EnterGameOver();
    ads.StepSeconds(1.0f);
    EXPECT_TRUE(ads.sdk->shows.empty()) << "game overs are not revives";

    ads.Game().SetGameState(GameState::Playing);
    // Read just before the state changes, as the moment from which the delay runs.
    const double decided = engine::Time::GameTimeExact();
    ads.Game().SetGameState(GameState::Revive);
    ads.StepSeconds(0.45f);
    EXPECT_TRUE(ads.sdk->shows.empty());
    ads.StepSeconds(0.1f);
    ASSERT_EQ(ads.sdk->shows.size(), 1u);
    // The show can only happen on a frame, so the 0.5 s may be off by up to one and a half frames
    // of 1/60 s, which is 0.025 s.
    EXPECT_NEAR(ads.sdk->shows[0].gameTime - decided, 0.5, 1.5 / 60.0);
}

// Three game overs use up the count while no network is ready. If the count stayed used up, the
// first game over after the network becomes ready would show at once; the expected 0, 0, 1 proves
// that three more are needed.
TEST(AdManager, AnOccasionWithNoReadyNetworkIsLostAndTheCountStartsAgain) {
    AdsScene ads;
    ads.Load();
    ads.Ads().listShowInterstitialAdConfig = {Rule(3)};
    ads.Start();
    EXPECT_EQ(ShowsPerGameOver(ads, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ads.Ads().listShowAdCount, std::vector<int>{3}) << "reset although nothing showed";
    ads.sdk->ready[INTERSTITIAL] = true;
    EXPECT_EQ(ShowsPerGameOver(ads, 3), (std::vector<int>{0, 0, 1}));
}

// Two game overs happen after Load but before Start. Had they been counted, one more would be
// enough and the result would begin with 1; the full count of 3 is still there after Start.
TEST(AdManager, StateChangesBeforeItsFirstFrameAreNotCounted) {
    AdsScene ads;
    ads.sdk->ready[INTERSTITIAL] = true;
    ads.Load();
    ads.Ads().listShowInterstitialAdConfig = {Rule(3)};
    ads.EnterGameOver();
    ads.EnterGameOver();
    EXPECT_TRUE(ads.Ads().listShowAdCount.empty());
    ads.Start();
    EXPECT_EQ(ads.Ads().listShowAdCount, std::vector<int>{3});
    EXPECT_EQ(ShowsPerGameOver(ads, 3), (std::vector<int>{0, 0, 1}));
}

// No rules are set here, so the scene's own rule of every third game over applies. Two game overs
// fall before the reload and one after it, and the show on that one proves that the count was
// carried across.
TEST(AdManager, ASceneReloadKeepsTheFirstManagerItsCountsAndItsOneBanner) {
    AdsScene ads;
    ads.sdk->bannerLoaded = true;
    ads.sdk->ready[INTERSTITIAL] = true;
    ads.Start();
    // The address is kept to tell the surviving manager from one that the reloaded scene brings
    // along.
    game::AdManager* first = &ads.Ads();
    ads.StepSeconds(1.0f);
    ASSERT_EQ(ads.sdk->bannerShows.size(), 1u);
    EXPECT_EQ(ShowsPerGameOver(ads, 2), (std::vector<int>{0, 0}));

    ads.scene.world->Scenes().LoadScene("Gameplay");
    // Gives the load two frames to take effect before the instances are looked at.
    ads.Step(2);
    EXPECT_EQ(&ads.Ads(), first);
    // Both controllers must still be reachable after the reload, not just the manager that uses
    // them.
    EXPECT_TRUE(game::PlatformAdController::Instance);
    EXPECT_TRUE(game::AdmobController::Instance);
    EXPECT_EQ(ShowsPerGameOver(ads, 1), std::vector<int>{1}) << "the third game over of the run";
    ads.StepSeconds(1.0f);
    EXPECT_EQ(ads.sdk->bannerShows.size(), 1u) << "the banner is started once per program run";
    EXPECT_EQ(ads.sdk->initializeCalls, 1);
}

// An unready network is passed over for the next in the list, so AdMob followed by a ready
// platform still offers a video. An empty list offers none, however ready the platform is.
TEST(AdManager, RewardedVideosAreOfferedFromTheFirstReadyNetworkOfTheList) {
    using enum RewardedAdType;
    struct Case {
        std::vector<RewardedAdType> networks;
        bool platformReady;
        bool offered;
    };
    const std::vector<Case> cases = {
        {{PLATFORM}, true, true},        {{PLATFORM}, false, false}, {{ADMOB}, true, false},
        {{ADMOB, PLATFORM}, true, true}, {{}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.networks.size() << " networks, platform ready " << c.platformReady);
        AdsScene ads;
        ads.sdk->ready[REWARDED] = c.platformReady;
        ads.Load();
        ads.Ads().listRewardedAdType = c.networks;
        ads.Start();
        EXPECT_EQ(ads.Ads().IsRewardedVideoAdReady(), c.offered);
        // This holds in the cases without an offer too, so readyAdType alone does not tell whether
        // a video can be shown; IsRewardedVideoAdReady does.
        EXPECT_EQ(ads.Ads().readyAdType, PLATFORM);
    }
}

// The platform has a video and a banner ready throughout, so the empty lists at the end prove that
// a request meant for AdMob does not fall back on it.
TEST(AdManager, WithAdmobOnlyAShownVideoLeadsNowhere) {
    AdsScene ads;
    ads.sdk->ready[REWARDED] = true;
    ads.sdk->bannerLoaded = true;
    ads.Load();
    ads.Ads().bannerAdType = game::BannerAdType::ADMOB;
    ads.Ads().listShowInterstitialAdConfig = {Rule(1, {InterstitialAdType::ADMOB})};
    ads.Ads().listRewardedAdType = {RewardedAdType::ADMOB};
    // Set by hand so that the request for the video goes to AdMob, although the check for a ready
    // video finds none.
    ads.Ads().readyAdType = RewardedAdType::ADMOB;
    ads.Start();
    // Straight from the start screen: no run, so nothing but the ads changes the state.
    ads.Game().SetGameState(GameState::GameOver);
    // The game over just before has already set off the AdMob interstitial rule, whose count is 1.
    // This second change brings up the revive offer.
    ads.Game().SetGameState(GameState::Revive);
    ASSERT_FALSE(ads.Ads().IsRewardedVideoAdReady());
    // The revive offer opens; its button hides it (ending its count-down) and asks for the video.
    ads.StepSeconds(0.6f);
    game::UIManager::Instance->ReviveBtn();
    // Long enough for the delays of the banner, the interstitial and the video to run out, so a
    // late show would be caught.
    ads.StepSeconds(13.0f);
    EXPECT_TRUE(ads.sdk->shows.empty());
    EXPECT_TRUE(ads.sdk->bannerShows.empty());
    EXPECT_TRUE(ads.sdk->bannerLoads.empty());
    // The mailbox stays empty, as no network has reported an outcome.
    EXPECT_FALSE(ads.Ads().isCalledback);
    EXPECT_EQ(ads.Game().GameState(), GameState::Revive) << "nothing answers, nothing changes";
}

// The revive button's path: the offer asks, the video is shown after its delay, and its outcome
// is acted on at the next frame, not inside the network's report.
void WatchReviveVideo(AdsScene& ads, AdShowResult result) {
    // The state is set directly instead of steering the character to a fall, which keeps the check
    // on the video's outcome alone.
    ads.Game().Revive();
    ASSERT_TRUE(ads.Ads().IsRewardedVideoAdReady());
    ads.Ads().ShowRewardedVideoAd();
    ads.StepSeconds(0.2f);
    // A failed ASSERT leaves only this helper, which must return void for that; the calling test
    // goes on with its own checks.
    ASSERT_EQ(ads.sdk->shows.size(), 1u);
    EXPECT_EQ(ads.sdk->shows[0].placementId, REWARDED);
    ads.sdk->EndVideo(result);
    EXPECT_EQ(ads.Game().GameState(), GameState::Revive) << "nothing happens inside the report";
    // The report only left the outcome in the mailbox. This frame is the one in which the manager
    // takes it out and changes the state.
    ads.Step();
}

// Holds the right key until the run stops being played: the character steers off the stairs.
GameState SteerOffTheStairs(AdsScene& ads) {
    ads.keys.right = true;
    // The limit of 900 frames keeps a run that does not end from hanging the test. In that case
    // Playing is returned and the caller's comparison fails.
    for (int i = 0; i < 900 && ads.Game().GameState() == GameState::Playing; ++i) {
        ads.Step();
    }
    // Released so that the character is not steered any further when the caller steps on, as after
    // a revive.
    ads.keys.right = false;
    return ads.Game().GameState();
}

// Unlike WatchReviveVideo, this takes the run to its end by steering, so it also covers the game's
// own choice between a revive and a game over. The same fall leads to Revive the first time and to
// GameOver once the run has been revived.
TEST(AdManager, AFinishedVideoDuringReviveContinuesTheRunAndTheNextDeathEndsIt) {
    AdsScene ads;
    ads.sdk->ready[REWARDED] = true;
    ads.Start();
    ads.Game().PlayingGame();
    ads.Step(10);
    ASSERT_EQ(SteerOffTheStairs(ads), GameState::Revive) << "a ready video offers a revive";

    ads.Ads().ShowRewardedVideoAd();
    ads.StepSeconds(0.2f);
    ASSERT_EQ(ads.sdk->shows.size(), 1u);
    EXPECT_EQ(ads.sdk->shows[0].placementId, REWARDED);
    ads.sdk->EndVideo(AdShowResult::Finished);
    EXPECT_EQ(ads.Game().GameState(), GameState::Revive) << "nothing happens inside the report";
    ads.Step();
    EXPECT_EQ(ads.Game().GameState(), GameState::Playing);
    EXPECT_TRUE(ads.Game().IsRevived());
    // The mailbox is emptied once the outcome has been acted on, so later frames do not handle it
    // again.
    EXPECT_FALSE(ads.Ads().isCalledback);

    ads.Step(60);
    EXPECT_EQ(SteerOffTheStairs(ads), GameState::GameOver) << "no second revive in one run";
}

// Skipped and Failed are treated alike: the run ends and is not marked as revived.
TEST(AdManager, AVideoNotWatchedToTheEndDuringReviveEndsTheGame) {
    for (AdShowResult result : {AdShowResult::Skipped, AdShowResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        AdsScene ads;
        ads.sdk->ready[REWARDED] = true;
        ads.Start();
        ads.Game().PlayingGame();
        WatchReviveVideo(ads, result);
        EXPECT_EQ(ads.Game().GameState(), GameState::GameOver);
        EXPECT_FALSE(ads.Game().IsRevived());
    }
}

// The possible awards are 40, 45 and so on up to 75, eight values in all. Each of the 40 seeds
// must land on one of them, and together they must give at least four different ones.
TEST(AdManager, AFreeCoinsVideoPaysAMultipleOfFiveFromFortyToSeventyFiveAfterTheDelay) {
    std::set<int> awards;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        AdsScene ads;
        // Seeded before Start, so that each draw of the run follows from the seed.
        ads.scene.world->Service<engine::Random>().InitState(seed);
        ads.sdk->ready[REWARDED] = true;
        ads.Start();
        ads.AddScreens();
        ads.Game().SetGameState(GameState::GameOver);  // no run: no coins picked up meanwhile
        const int before = AdsScene::Coins();
        ASSERT_TRUE(ads.Ads().IsRewardedVideoAdReady());
        ads.Ads().ShowRewardedVideoAd();
        ads.StepSeconds(0.2f);
        ads.sdk->EndVideo(AdShowResult::Finished);
        ads.Step();  // the outcome is handled; the pop-up waits its delay
        ads.StepSeconds(0.15f);
        EXPECT_EQ(AdsScene::Coins(), before) << "nothing is paid before the delay";
        // One coin at a time, each at least one frame apart, takes its time.
        ads.StepSeconds(6.0f);
        // At one coin a frame, the largest award of 75 needs at least 75 frames, or 1.25 s at 60
        // frames a second, so the payout has room to finish in the 6 s.
        const int award = AdsScene::Coins() - before;
        EXPECT_EQ(award % 5, 0) << award;
        EXPECT_GE(award, 40);
        EXPECT_LE(award, 75);
        EXPECT_EQ(ads.Game().GameState(), GameState::GameOver);
        EXPECT_TRUE(ads.Ads().PendingRewards().empty());
        awards.insert(award);
    }
    EXPECT_GE(awards.size(), 4u) << "the award is drawn, not fixed";
}

// Outside Revive a skipped video leaves the state as it was. The 5 s wait is far longer than the
// payout's delay, so a coin paid by mistake would show up.
TEST(AdManager, ASkippedFreeCoinsVideoPaysNothing) {
    AdsScene ads;
    ads.sdk->ready[REWARDED] = true;
    ads.Start();
    ads.AddScreens();
    ads.Game().SetGameState(GameState::GameOver);
    const int before = AdsScene::Coins();
    ads.Ads().ShowRewardedVideoAd();
    ads.StepSeconds(0.2f);
    ads.sdk->EndVideo(AdShowResult::Skipped);
    ads.StepSeconds(5.0f);
    EXPECT_EQ(AdsScene::Coins(), before);
    EXPECT_EQ(ads.Game().GameState(), GameState::GameOver);
}

TEST(AdManager, ARewardEarnedWithoutScreensIsKeptAndPaidWhenScreensAreThere) {
    AdsScene ads;
    ads.sdk->ready[REWARDED] = true;
    ads.Start();
    ads.Game().SetGameState(GameState::GameOver);
    ads.Ads().ShowRewardedVideoAd();
    ads.StepSeconds(0.2f);
    // The screens go while the video is still running, so its outcome finds nobody to pay it out.
    ads.RemoveScreens();
    const int before = AdsScene::Coins();
    ads.sdk->EndVideo(AdShowResult::Finished);
    ads.StepSeconds(3.0f);
    ASSERT_EQ(ads.Ads().PendingRewards().size(), 1u);
    // The amount is drawn when the outcome is handled and then kept, which is why the later payout
    // can be checked against it exactly.
    const int award = ads.Ads().PendingRewards()[0];
    EXPECT_EQ(AdsScene::Coins(), before) << "no screens, no payout yet";

    // A second reward while still without screens waits behind the first.
    ads.Ads().OnRewardedVideoClosed(true);
    // The outcomes share one mailbox slot, so this frame must empty it before another can be
    // reported.
    ads.Step();
    ASSERT_EQ(ads.Ads().PendingRewards().size(), 2u);
    const int second = ads.Ads().PendingRewards()[1];

    ads.AddScreens();
    ads.Step();
    // The queue is empty as soon as the screens have taken the rewards, although the coins
    // themselves are still to come one at a time.
    EXPECT_TRUE(ads.Ads().PendingRewards().empty());
    // Two awards can come to 150 coins, so the wait is much longer than for a single one.
    ads.StepSeconds(15.0f);
    EXPECT_EQ(AdsScene::Coins(), before + award + second) << "both paid in full";
}

// UIManager::Instance can still be reached while its object is inactive. Testing the pointer alone
// would therefore hand the reward to screens that are switched off; it has to wait until they are
// active again.
TEST(AdManager, ScreensThatAreNotActiveDoNotTakeTheReward) {
    AdsScene ads;
    ads.Start();
    ads.AddScreens();
    game::UIManager::Instance->gameObject().SetActive(false);
    ads.EnterGameOver();
    ads.Ads().OnRewardedVideoClosed(true);
    ads.Step();
    EXPECT_EQ(ads.Ads().PendingRewards().size(), 1u);
    game::UIManager::Instance->gameObject().SetActive(true);
    ads.Step();
    EXPECT_TRUE(ads.Ads().PendingRewards().empty());
}

// The mailbox holds a single outcome, so the second report overwrites the first. Acting on the
// first would have led back to Playing; GameOver shows that just the later one counted.
TEST(AdManager, TwoOutcomesBeforeTheNextFrameLeaveOnlyTheLater) {
    AdsScene ads;
    ads.Start();
    ads.Game().PlayingGame();
    ads.Game().Revive();
    ads.Ads().OnRewardedVideoClosed(true);
    ads.Ads().OnRewardedVideoClosed(false);
    ads.Step();
    EXPECT_EQ(ads.Game().GameState(), GameState::GameOver);
}

}  // namespace
