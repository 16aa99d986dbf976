// The platform adapter over a scripted network: initialisation, the banner routine's waits and
// load requests, interstitials that stop being ready, and how video outcomes reach AdManager.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdmobController.h"
#include "ads/PlatformAdController.h"
#include "engine/core/World.h"
#include "game/GameManager.h"
#include "support/ScriptedAdSdk.h"
#include "support/TestWorld.h"

namespace {

using engine::AdShowResult;
using game::PlatformAdController;

// The adapter and AdManager share one object, and the id and test mode are set before any Step,
// because initialisation reads them in the first frame. The raw pointers belong to the world, so a
// test that destroys the object must not use them afterwards.
class PlatformAdControllerTest : public ::testing::Test {
protected:
    PlatformAdControllerTest() {
        engine::GameObject& object = world->CreateObject("Ads");
        platform = &object.AddComponent<PlatformAdController>();
        platform->adGameID = "1234567";
        platform->enableTestMode = true;
        manager = &object.AddComponent<game::AdManager>();
    }

    // Steps until the game time has passed `seconds`.
    void StepTo(double seconds) {
        // Frames are whole steps of about 1/60 s, so the clock can end up to one frame past the
        // target. A target already reached runs no frame at all.
        while (engine::Time::GameTimeExact() < seconds) {
            world.Step();
        }
    }

    // The order of these members matters: sdk is built from *world, so world has to be constructed
    // before it and destroyed after it.
    testing_support::TestWorld world;
    testing_support::InstalledAdSdk sdk{*world};
    PlatformAdController* platform = nullptr;
    game::AdManager* manager = nullptr;
};

TEST_F(PlatformAdControllerTest, ItInitialisesTheNetworkAtItsFirstFrameAndTakesOnlyAFreeRole) {
    EXPECT_EQ(PlatformAdController::Instance.Get(), platform);
    auto& later = world->CreateObject("Later").AddComponent<PlatformAdController>();
    EXPECT_EQ(PlatformAdController::Instance.Get(), platform) << "the earlier one keeps it";
    // Adding the component takes the role at once, but the network is left alone until a frame
    // runs.
    EXPECT_EQ(sdk->initializeCalls, 0);
    world.Step();
    EXPECT_EQ(sdk->initializeCalls, 1) << "only the one holding the role initialises";
    EXPECT_EQ(sdk->gameId, "1234567");
    EXPECT_TRUE(sdk->testMode);

    // Destroying a component that does not hold the role must leave Instance as it is; only the
    // holder's own end empties it.
    engine::DestroyImmediate(later.gameObject());
    EXPECT_EQ(PlatformAdController::Instance.Get(), platform);
    engine::DestroyImmediate(platform->gameObject());
    EXPECT_FALSE(PlatformAdController::Instance);
}

TEST_F(PlatformAdControllerTest, ABannerAlreadyLoadedIsShownAtOnceWithoutALoadRequest) {
    sdk->bannerLoaded = true;
    world.Step();
    platform->ShowBanner(0.5f);
    // The call comes one frame in, so the banner is due at about 0.52 s, between the two times
    // checked.
    StepTo(0.45);
    EXPECT_TRUE(sdk->bannerShows.empty()) << "not before the delay";
    StepTo(0.55);
    EXPECT_EQ(sdk->bannerShows, std::vector<std::string>{"banner"});
    // Twenty seconds span several of the five-second request periods, so a routine still running
    // would leave a second show or a load request.
    StepTo(20.0);
    EXPECT_TRUE(sdk->bannerLoads.empty());
    EXPECT_EQ(sdk->bannerShows.size(), 1u) << "shown once, and the routine ends";
}

TEST_F(PlatformAdControllerTest, WithoutABannerItAsksForOneEveryFiveSecondsUntilOneIsThere) {
    world.Step();
    const double start = engine::Time::GameTimeExact();
    platform->ShowBanner(0.5f);
    // Requests fall 5 s and 10 s after the delay, and the next would come at 15 s, so stopping at
    // 12 s finds exactly two. None is sent as soon as the delay ends.
    StepTo(start + 0.5 + 12.0);
    ASSERT_EQ(sdk->bannerLoads.size(), 2u);
    // Waits end on frame boundaries, so two frames of slack are allowed.
    EXPECT_NEAR(sdk->bannerLoads[0].gameTime - start, 0.5 + 5.0, 2.0 / 60.0);
    EXPECT_NEAR(sdk->bannerLoads[1].gameTime - start, 0.5 + 10.0, 2.0 / 60.0);
    EXPECT_EQ(sdk->bannerLoads[0].placementId, "banner");
    EXPECT_TRUE(sdk->bannerShows.empty());

    sdk->bannerLoaded = true;
    // The next request would be about three seconds away, yet the banner appears within two
    // frames: the routine looks for a loaded banner between requests too.
    world.Step(2);
    EXPECT_EQ(sdk->bannerShows.size(), 1u);
    StepTo(start + 30.0);
    EXPECT_EQ(sdk->bannerLoads.size(), 2u);
}

TEST_F(PlatformAdControllerTest, AnInterstitialNoLongerReadyAfterTheDelayIsDropped) {
    sdk->ready["video"] = true;
    world.Step();
    ASSERT_TRUE(platform->IsInterstitialReady());
    platform->ShowInterstitial(0.2f);
    // Readiness is withdrawn while the 0.2 s delay (12 frames) is running; 30 frames take the test
    // well past its end.
    sdk->ready["video"] = false;
    world.Step(30);
    EXPECT_TRUE(sdk->shows.empty());

    sdk->ready["video"] = true;
    // A dropped request must not block a later one. One recorded show also proves that the first
    // was not kept and played late.
    platform->ShowInterstitial(0.2f);
    world.Step(30);
    ASSERT_EQ(sdk->shows.size(), 1u);
    EXPECT_EQ(sdk->shows[0].placementId, "video");
}

TEST_F(PlatformAdControllerTest, EachVideoOutcomeReachesAdManagerAsFinishedOrNot) {
    struct Case {
        AdShowResult result;
        bool finished;
    };
    for (const Case& c : {Case{AdShowResult::Finished, true}, Case{AdShowResult::Skipped, false},
                          Case{AdShowResult::Failed, false}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // The scripted network keeps adding to its list of shows, so it is cleared for each
        // outcome.
        sdk->shows.clear();
        manager->isCalledback = false;
        // Start from the opposite of the expected value, so that a callback which leaves the field
        // alone fails. For Finished it starts false and must become true.
        manager->isRewarded = !c.finished;
        platform->ShowRewardedVideo(0.2f);
        // 15 frames are 0.25 s, just past the delay. The rewarded video is shown although nothing
        // marked it ready.
        world.Step(15);
        ASSERT_EQ(sdk->shows.size(), 1u);
        EXPECT_EQ(sdk->shows[0].placementId, "rewardedVideo");
        sdk->EndVideo(c.result);
        EXPECT_TRUE(manager->isCalledback);
        EXPECT_EQ(manager->isRewarded, c.finished);
    }
}

TEST_F(PlatformAdControllerTest, APlacementRenamedInTheSceneIsTheOneAsked) {
    // The ids are changed after the component was added and no frame is run, so they must be read
    // at the time of each question.
    platform->videoAdPlacementID = "house_interstitial";
    platform->rewardedVideoAdPlacementID = "house_rewarded";
    sdk->ready["house_interstitial"] = true;
    EXPECT_TRUE(platform->IsInterstitialReady());
    EXPECT_FALSE(platform->IsRewardedVideoReady());
    sdk->ready["house_rewarded"] = true;
    EXPECT_TRUE(platform->IsRewardedVideoReady());
}

TEST(AdmobController, EveryOperationKeepsItsShapeAndNothingFollows) {
    testing_support::TestWorld world;
    testing_support::InstalledAdSdk sdk(*world);
    auto& admob = world->CreateObject("Admob").AddComponent<game::AdmobController>();
    auto& manager = world->CreateObject("Manager").AddComponent<game::AdManager>();
    world.Step();
    admob.LoadAndShowBanner(0.5f);
    admob.RequestInterstitial();
    admob.RequestRewardedVideo();
    admob.ShowInterstitial(0.2f);
    admob.ShowRewardedVideo(0.2f);
    admob.HideBanner();
    EXPECT_FALSE(admob.IsInterstitialReady());
    EXPECT_FALSE(admob.IsRewardedVideoReady());
    // Two seconds outlast both delays passed above, so a show put off until later would be
    // recorded by now.
    world.Step(120);
    EXPECT_FALSE(manager.isCalledback);
    EXPECT_EQ(sdk->initializeCalls, 0);
    EXPECT_TRUE(sdk->shows.empty());
    EXPECT_TRUE(sdk->bannerShows.empty());
}

}  // namespace

namespace {

TEST(AdManagerWithoutAdapters, MissingAdaptersAreNetworksThatAreNeverReady) {
    testing_support::TestWorld world;
    testing_support::InstalledAdSdk sdk(*world);
    // The network itself has both videos ready, so whatever stays unshown is due to the absent
    // adapters.
    sdk->ready["rewardedVideo"] = true;
    sdk->ready["video"] = true;
    auto& manager = world->CreateObject("Ads").AddComponent<game::AdManager>();
    manager.bannerAdType = game::BannerAdType::PLATFORM;
    game::ShowAdConfig rule;
    // With a count of 1 the first GameOver already meets the rule, so the event raised below does
    // ask for an interstitial.
    rule.GameStateCountForShowingAd = 1;
    rule.ListInterstitialAdType = {game::InterstitialAdType::ADMOB,
                                   game::InterstitialAdType::PLATFORM};
    manager.listShowInterstitialAdConfig = {rule};
    manager.listRewardedAdType = {game::RewardedAdType::ADMOB, game::RewardedAdType::PLATFORM};
    world.Step();
    game::GameManager::GameStateChanged.Raise(game::GameState::GameOver);
    EXPECT_FALSE(manager.IsRewardedVideoAdReady());
    // Asking for a video that is not ready must be harmless, and the 60 frames after it give any
    // delayed show time to appear.
    manager.ShowRewardedVideoAd();
    world.Step(60);
    EXPECT_TRUE(sdk->shows.empty());
    EXPECT_TRUE(sdk->bannerShows.empty());
}

}  // namespace
