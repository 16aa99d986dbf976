// The desktop's house-ad network with its screen: load times, the video's outcome on close or
// when watched, what it does to the game under it, failures, and --ads off.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/LocalAdNetwork.h"
#include "ads/LocalAdNetworkView.h"
#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/AdsFixture.h"
#include "ui/ScreenTexts.h"

namespace {

using engine::AdShowResult;
using game::LocalAdNetwork;
using game::LocalAdNetworkView;
using game::LocalAdPlacement;

constexpr float FRAME = testing_support::FRAME;

// Installs a house-ad network on a World, which owns it.
LocalAdNetwork& InstallLocalNetwork(engine::World& world) {
    // The cast is sound because the service just installed is the LocalAdNetwork made here. The
    // reference is good for as long as the World keeps that service.
    return static_cast<LocalAdNetwork&>(
        world.Install<engine::AdSdk>(std::make_unique<LocalAdNetwork>()));
}

// Fixture with the house network, its view and a scripted pointer on one bare world. The members
// are public because the case table's lambdas reach them through a LocalAdNetworkTest reference,
// which protected access from a derived test class would not allow.
class LocalAdNetworkTest : public ::testing::Test {
public:
    // The network is installed while the members are initialised, so it is already there when
    // MakeView wakes the view that looks for it.
    LocalAdNetworkTest() : local(InstallLocalNetwork(*world)) {
        world->SetHooks(&pointer);
        MakeView(0.0f);
    }

    // The view hands its settings to the network when it wakes, so they are set before.
    void MakeView(float failureRate) {
        engine::GameObject& object = world->CreateObject("Ads");
        // A component added to an inactive object does not wake yet. Without this the view would
        // hand over its default settings before the ones below are written.
        object.SetActive(false);
        view = &object.AddComponent<LocalAdNetworkView>();
        // Times are in seconds. The interstitial can be closed after 3 of its 6; the rewarded
        // video sets no such wait, and the tests close it early. The tests' step lengths are
        // chosen around these numbers.
        view->placements = {
            LocalAdPlacement{.id = "video", .loadTime = 4, .length = 6, .skippableAfter = 3},
            LocalAdPlacement{.id = "rewardedVideo", .loadTime = 3, .length = 10, .rewarded = true},
        };
        view->bannerLoadTime = 2.0f;
        view->endCardTime = 1.5f;
        view->failureRate = failureRate;
        // Wakes the view, so settings changed after this line would come too late for the network.
        object.SetActive(true);
    }
    // The pointer is declared after the world and so is destroyed before it. The world must let go
    // of it first.
    ~LocalAdNetworkTest() override { world->SetHooks(nullptr); }

    // Half a step is added so that the division rounds to the nearest frame; a quotient of 11.999
    // would otherwise be cut to 11 frames. The steps count real time, which runs on while a video
    // holds game time still.
    void StepRealSeconds(float seconds) { world.Step(static_cast<int>(seconds / FRAME + 0.5f)); }

    // Shows a placement, recording its outcome.
    void Show(const std::string& placement) {
        engine::AdShowOptions options;
        options.resultCallback = [this](AdShowResult result) {
            // A test that shows a second video has to reset the outcome first, or this check
            // fails.
            EXPECT_FALSE(outcome) << "one outcome per video";
            outcome = result;
        };
        Net().Show(placement, options);
    }

    [[nodiscard]] LocalAdNetwork& Net() const { return local; }

    // Where an object of the ad layer is on screen, in drawable pixels (y up).
    [[nodiscard]] glm::vec2 CentreOf(const engine::GameObject& object) const {
        const engine::GameObject* root = &object;
        // Climbs to the nearest object with a Canvas, the object itself included. The object must
        // sit under one, as the climb has no other end.
        while (!root->GetComponent<engine::Canvas>()) {
            root = &root->transform().Parent()->gameObject();
        }
        const auto* canvas = root->GetComponent<engine::Canvas>();
        const auto rect = canvas->ScreenRect(object, canvas->ScreenSize());
        EXPECT_TRUE(rect.has_value()) << object.name;
        // A missing rectangle has already been recorded as a failure, so the zero point just lets
        // the test run on without reading an empty optional.
        return rect ? rect->Center() : glm::vec2(0);
    }

    testing_support::TestWorld world;
    // Owned by the world above, which must be declared first because this reference is initialised
    // from it.
    LocalAdNetwork& local;
    engine::ScriptedPointer pointer;
    // Belongs to the world's object and is replaced by each MakeView. After that object is
    // destroyed it must not be used until a new view is made.
    LocalAdNetworkView* view = nullptr;
    // Empty means that no outcome has been reported since the start or the last reset.
    std::optional<AdShowResult> outcome;
};

// Checks 0.1 s to either side of the load times: 2 s for the banner, 3 s for the rewarded video
// and 4 s for the interstitial.
TEST_F(LocalAdNetworkTest, PlacementsBecomeReadyOnceTheirLoadTimesHavePassed) {
    EXPECT_TRUE(Net().HasView());
    EXPECT_FALSE(Net().IsReady("rewardedVideo")) << "nothing before initialisation";
    EXPECT_FALSE(Net().BannerIsLoaded());
    Net().Initialize("1234567", false);
    struct Check {
        float at;
        bool banner, rewarded, interstitial;
    };
    for (const Check& c : {Check{1.9f, false, false, false}, Check{2.1f, true, false, false},
                           Check{2.9f, true, false, false}, Check{3.1f, true, true, false},
                           Check{4.1f, true, true, true}}) {
        // The times are points on one running clock, not durations, so the checks must stay in
        // rising order.
        while (engine::Time::RealTime() < c.at) {
            world.Step();
        }
        SCOPED_TRACE(c.at);
        EXPECT_EQ(Net().BannerIsLoaded(), c.banner);
        EXPECT_EQ(Net().IsReady("rewardedVideo"), c.rewarded);
        EXPECT_EQ(Net().IsReady("video"), c.interstitial);
    }
    EXPECT_FALSE(Net().IsReady("nowhere"));
}

// The video lasts 10 s and its end card 1.5 s. The steps stop at 9.9 s, still playing, at 10.1 s,
// on the end card, and at 11.6 s, when the card has closed by itself and the outcome is in.
TEST_F(LocalAdNetworkTest, AVideoWatchedToTheEndFinishesAndTheGameStoodStillMeanwhile) {
    Net().Initialize("1234567", false);
    StepRealSeconds(3.1f);
    const double gameTime = engine::Time::GameTimeExact();
    Show("rewardedVideo");
    EXPECT_TRUE(view->IsVideoShown());
    EXPECT_FALSE(Net().IsReady("rewardedVideo")) << "nothing is ready while a video plays";
    EXPECT_FALSE(Net().IsReady("video"));

    StepRealSeconds(9.9f);
    EXPECT_FALSE(outcome);
    // An exact comparison is right here: game time must not move at all, not merely move little.
    EXPECT_EQ(engine::Time::GameTimeExact(), gameTime) << "game time stands still";
    StepRealSeconds(0.2f);
    EXPECT_TRUE(view->IsVideoShown()) << "the end card";
    StepRealSeconds(1.5f);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, AdShowResult::Finished);
    EXPECT_FALSE(view->IsVideoShown());
    world.Step();
    EXPECT_GT(engine::Time::GameTimeExact(), gameTime) << "and goes on afterwards";

    // The placement loads again from the close.
    EXPECT_FALSE(Net().IsReady("rewardedVideo"));
    // Loading takes 3 s counted from the close, so 3.1 s is just enough.
    StepRealSeconds(3.1f);
    EXPECT_TRUE(Net().IsReady("rewardedVideo"));
}

// The same button gives two outcomes depending on when it is pressed: at 2 s of the 10 the video
// is skipped, on the end card it counts as watched.
TEST_F(LocalAdNetworkTest, ClosingTheVideoEarlySkipsItAndClosingTheEndCardFinishesIt) {
    Net().Initialize("", false);
    StepRealSeconds(3.1f);
    Show("rewardedVideo");
    StepRealSeconds(2.0f);
    view->CloseButton()->Click();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, AdShowResult::Skipped);
    EXPECT_FALSE(view->IsVideoShown());

    // Cleared for the second video, since Show's callback expects no earlier outcome.
    outcome.reset();
    StepRealSeconds(3.1f);
    Show("rewardedVideo");
    // At 10.5 s the video is over and the end card, which would close by itself at 11.5 s, is
    // still up.
    StepRealSeconds(10.5f);
    ASSERT_FALSE(outcome);
    view->CloseButton()->Click();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, AdShowResult::Finished);
}

// The wait is 3 s. The button is tried at 1 s, when the click must do nothing, and again at 3.5 s,
// when it must close the video.
TEST_F(LocalAdNetworkTest, AnInterstitialCanBeSkippedOnlyAfterItsWait) {
    Net().Initialize("", false);
    StepRealSeconds(4.1f);
    // No callback is given, as with the game's interstitials, so closing must also work when
    // nobody waits for the outcome.
    Net().Show("video", engine::AdShowOptions{});
    StepRealSeconds(1.0f);
    EXPECT_FALSE(view->CloseButton()->interactable);
    view->CloseButton()->Click();
    EXPECT_TRUE(view->IsVideoShown()) << "too early to skip";
    StepRealSeconds(2.5f);
    EXPECT_TRUE(view->CloseButton()->interactable);
    view->CloseButton()->Click();
    EXPECT_FALSE(view->IsVideoShown());
}

TEST_F(LocalAdNetworkTest, ThePlayerClosesItWithThePointerAndNothingUnderItIsReached) {
    // A game screen enabled after the ad layer was made, with a button where the close button is.
    Net().Initialize("", false);
    StepRealSeconds(3.1f);
    Show("rewardedVideo");
    // One frame lets the video's screen be laid out before the button's place is measured.
    world.Step();
    const glm::vec2 close = CentreOf(view->CloseButton()->gameObject());
    engine::GameObject& screen = world->CreateObject("Screen");
    screen.AddComponent<engine::Canvas>();
    engine::GameObject& below = world->CreateObject("Below", &screen.transform());
    // Stretched over the whole screen, so a tap that gets past the video would be counted wherever
    // it lands.
    below.AddComponent<engine::RectTransform>().Stretch();
    below.AddComponent<engine::Image>();
    int clicks = 0;
    below.AddComponent<engine::Button>().AddListener([&clicks] { ++clicks; });

    // The frame about to be stepped. The first tap starts there and the second two frames later,
    // so each pair of steps below covers one tap.
    const uint64_t next = world->Clock().frameCount + 1;
    pointer.Tap(next, {360, 640}).Tap(next + 2, close);
    world.Step(2);
    EXPECT_EQ(clicks, 0) << "the video catches presses anywhere";
    EXPECT_FALSE(outcome);
    world.Step(2);
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, AdShowResult::Skipped);
}

// The cases run in turn on the same fixture, and their order matters: the first needs a network
// that has not been initialised, and the later ones build on the state left behind. No frame is
// stepped before the third, so its video is still loading.
TEST_F(LocalAdNetworkTest, AVideoThatCannotBeShownFailsAtOnceAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(LocalAdNetworkTest&)> arrange;
        const char* placement;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"before initialisation", [](LocalAdNetworkTest&) {}, "rewardedVideo", "not initialised"},
        {"unknown placement", [](LocalAdNetworkTest& t) { t.Net().Initialize("", false); },
         "interstitial", "no such placement"},
        {"still loading", [](LocalAdNetworkTest& t) { t.Net().Initialize("", false); },
         "rewardedVideo", "not loaded yet"},
        {"simulated failure",
         [](LocalAdNetworkTest& t) {
             // The old view goes first, so that the network takes its settings from the new one.
             // With a failure rate of 1 each show fails, and the 3.1 s of loading make sure that
             // this is the reason and not a missing video.
             engine::DestroyImmediate(t.view->gameObject());
             t.MakeView(1.0f);
             t.StepRealSeconds(3.1f);
         },
         "rewardedVideo", "simulated failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalAdNetworkTest& t = *this;
        c.arrange(t);
        // Started after the arrangement, so the single line expected below can only come from the
        // show itself.
        engine::LogCapture log;
        outcome.reset();
        Show(c.placement);
        // The outcome must be there without a frame being stepped: a refused video reports inside
        // Show.
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, AdShowResult::Failed);
        EXPECT_FALSE(view->IsVideoShown());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].message.find(c.says), std::string::npos) << log.Lines()[0].Text();
    }
}

// A video cut off by the loss of its screen must still report an outcome and release the pause, or
// the game would stand still for good. Whether it counts as skipped or failed is left open; it
// must not count as watched.
TEST_F(LocalAdNetworkTest, AVideoWhoseScreenGoesAwayEndsAndTheGameGoesOn) {
    Net().Initialize("", false);
    StepRealSeconds(3.1f);
    Show("rewardedVideo");
    ASSERT_TRUE(engine::Time::IsPaused());
    engine::DestroyImmediate(view->gameObject());
    // Reported during the destruction itself, as no frame has been stepped since.
    ASSERT_TRUE(outcome);
    EXPECT_NE(*outcome, AdShowResult::Finished);
    EXPECT_FALSE(engine::Time::IsPaused());
    EXPECT_FALSE(Net().HasView());
}

TEST_F(LocalAdNetworkTest, TheBannerIsAStripAlongTheBottomThatLetsThePointerThrough) {
    Net().Initialize("", false);
    Net().BannerShow("banner");
    EXPECT_FALSE(view->IsBannerShown()) << "not loaded yet";
    StepRealSeconds(2.1f);
    // Asked again now that the 2 s of loading are over; the request before that showed nothing.
    Net().BannerShow("banner");
    EXPECT_TRUE(view->IsBannerShown());
    world.Step();
    engine::GameObject* strip = world->Find("Strip");
    ASSERT_NE(strip, nullptr);
    const auto* canvas = world->Find("HouseAdBanner")->GetComponent<engine::Canvas>();
    // The screen size is given explicitly, so the expected rectangle does not depend on the test
    // window. As y points up, a minimum of 0, 0 is the bottom left corner.
    const auto rect = canvas->ScreenRect(*strip, {720, 1280});
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->min, glm::vec2(0, 0));
    EXPECT_EQ(rect->max, glm::vec2(720, LocalAdNetworkView::BANNER_HEIGHT));
    // No hit near the bottom edge means that the banner's canvas leaves the pointer to the game
    // below.
    EXPECT_EQ(canvas->HitTest({360, 50}, {720, 1280}), nullptr);

    Net().BannerHide(true);
    EXPECT_FALSE(view->IsBannerShown());
    EXPECT_FALSE(Net().BannerIsLoaded()) << "a destroyed banner must load again";
}

TEST(AdsOff, NothingIsEverReadyAndAVideoAskedForAnywayFails) {
    testing_support::TestWorld world;
    // Nothing was installed on this world, so this is the network it falls back on by itself.
    engine::AdSdk& none = world->Service<engine::AdSdk>();
    none.Initialize("1234567", true);
    none.BannerLoad("banner");
    EXPECT_FALSE(none.IsReady("rewardedVideo"));
    EXPECT_FALSE(none.IsReady("video"));
    EXPECT_FALSE(none.BannerIsLoaded());
    std::optional<AdShowResult> outcome;
    none.Show("rewardedVideo",
              {.resultCallback = [&](AdShowResult r) { outcome = r; }, .reward = {}});
    // The answer comes inside Show, so a caller that waits for an outcome is not left hanging.
    EXPECT_EQ(outcome, AdShowResult::Failed);
}

// The scene's own settings with the house network, against no network at all.
TEST(GameplayAds, TheSceneShowsItsBannerAndOffersVideosOnlyWithTheLocalNetwork) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "--ads local" : "--ads off");
        testing_support::GameplayScene scene;
        if (local) {
            // Installed before the scene starts, so that its view and manager find the network
            // from their first frame.
            InstallLocalNetwork(scene.world.World());
        }
        scene.Start();
        // The banner loads in 2 s, the rewarded video in 3 s (Services.json).
        scene.world.Step(static_cast<int>(1.9f / FRAME));
        // The view is part of the scene with or without the house network, so it can be asked in
        // both rounds.
        auto* view = scene.world->Find("AdManager")->GetComponent<LocalAdNetworkView>();
        EXPECT_FALSE(view->IsBannerShown()) << "loading";
        // This makes about 2.2 s in all, just past the banner's loading time.
        scene.world.Step(static_cast<int>(0.3f / FRAME));
        EXPECT_EQ(view->IsBannerShown(), local);
        // About 2.9 s in all, still short of the 3 s; the next step takes it to 3.1 s.
        scene.world.Step(static_cast<int>(0.7f / FRAME));
        EXPECT_FALSE(game::AdManager::Instance->IsRewardedVideoAdReady());
        scene.world.Step(static_cast<int>(0.2f / FRAME));
        EXPECT_EQ(game::AdManager::Instance->IsRewardedVideoAdReady(), local);
        // A loaded video that nobody watches stays ready, and without the network none turns up
        // later either.
        scene.world.Step(static_cast<int>(20.0f / FRAME));
        EXPECT_EQ(game::AdManager::Instance->IsRewardedVideoAdReady(), local);
    }
}

}  // namespace

namespace {

// The revive offer's button, the house video watched to its end, and the run going on: the
// whole path a player takes, on the scene's own settings and screens.
TEST(GameplayAds, ThePlayerWatchesTheHouseVideoToReviveAndPlaysOn) {
    testing_support::GameplayScene scene;
    InstallLocalNetwork(scene.world.World());
    ads_test::HeldKeys keys;
    scene.world->SetHooks(&keys);
    scene.Start();
    scene.world.Step(static_cast<int>(3.5f / FRAME));  // the rewarded video has loaded
    scene.Manager().PlayingGame();
    scene.world.Step(30);
    keys.right = true;
    // Steers off the stairs, with a limit of 900 frames so that a run that does not end fails the
    // check below instead of hanging.
    for (int i = 0; i < 900 && scene.Manager().GameState() == game::GameState::Playing; ++i) {
        scene.world.Step();
    }
    keys.right = false;
    ASSERT_EQ(scene.Manager().GameState(), game::GameState::Revive);
    scene.world.Step(40);  // the offer is on screen
    ASSERT_TRUE(game::UIManager::Instance);
    game::UIManager::Instance->ReviveBtn();

    auto* view = scene.world->Find("AdManager")->GetComponent<LocalAdNetworkView>();
    // Covers the delay before the show and leaves the 10 s video about halfway through.
    scene.world.Step(static_cast<int>(5.0f / FRAME));
    ASSERT_TRUE(view->IsVideoShown());
    EXPECT_EQ(scene.Manager().GameState(), game::GameState::Revive)
        << "the offer's count-down does not end the run under the video";
    scene.world.Step(static_cast<int>(7.0f / FRAME));  // past its end and its end card
    EXPECT_FALSE(view->IsVideoShown());
    EXPECT_EQ(scene.Manager().GameState(), game::GameState::Playing);
    EXPECT_TRUE(scene.Manager().IsRevived());
    // The keys were declared after the scene and are destroyed before it, so the world must drop
    // them here.
    scene.world->SetHooks(nullptr);
}

// One rewarded video serves both a second chance and free coins: while it plays, its count-down
// names what it is for, and its end card says what the player has earned, as a player reads them
// on the screen.
TEST(GameplayAds, TheHouseVideoSaysWhatItGives) {
    // What the video is for follows from the game's state when it is asked for: Revive for a
    // second chance, GameOver for coins.
    struct Case {
        game::GameState state;
        const char* running;
        const char* ended;
        const char* endCard;
    };
    for (const Case c : {Case{game::GameState::Revive, "Second chance in 6 s",
                              "Second chance earned!", "Your run goes on!"},
                         Case{game::GameState::GameOver, "Free coins in 6 s", "Free coins earned!",
                              "Your coins are on the way"}}) {
        SCOPED_TRACE(c.endCard);
        testing_support::GameplayScene scene;
        InstallLocalNetwork(scene.world.World());
        scene.Start();
        scene.world.Step(static_cast<int>(3.5f / FRAME));  // the rewarded video has loaded
        scene.Manager().PlayingGame();
        scene.Manager().SetGameState(c.state);
        game::AdManager& ads = *game::AdManager::Instance;
        ASSERT_TRUE(ads.IsRewardedVideoAdReady());
        ads.ShowRewardedVideoAd();
        auto* view = scene.world->Find("AdManager")->GetComponent<LocalAdNetworkView>();
        // Waits for the delay to pass and stops on the first frame with the video up, so the times
        // below count from its opening. The limit of 600 frames ends the wait if it does not open.
        for (int i = 0; i < 600 && !view->IsVideoShown(); ++i) {
            scene.world.Step();
        }
        ASSERT_TRUE(view->IsVideoShown());
        // Takes a snapshot of the visible texts, so it must be called again after stepping. It
        // also checks on each call that the caption and the end card's second line are at most 580
        // wide.
        const auto read = [&] {
            std::vector<std::string> texts;
            for (const game::ScreenText& text : game::VisibleTexts(*scene.world)) {
                texts.push_back(text.text);
                if (text.name == "EndCard/More" || text.name == "HouseAdVideo/Caption") {
                    EXPECT_LE(text.width, 580.0f) << text.text << " fits its place";
                }
            }
            return texts;
        };
        scene.world.Step(static_cast<int>(4.5f / FRAME));  // five and a half seconds to go
        std::vector<std::string> texts = read();
        // Compares whole texts, so the countdown must read exactly so: the 5.5 s left are rounded
        // up to 6.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.running), texts.end());
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.endCard), texts.end()) << "not yet";

        // 10.5 s after the opening, late enough for the end card and too early for it to have
        // closed.
        scene.world.Step(static_cast<int>(6.0f / FRAME));  // past its ten seconds, at the card
        ASSERT_TRUE(view->IsVideoShown());
        texts = read();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.ended), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.endCard), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Thanks for watching!"), texts.end());
    }
}

}  // namespace
