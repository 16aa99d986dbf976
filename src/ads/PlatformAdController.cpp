#include "ads/PlatformAdController.h"

#include "ads/AdManager.h"
#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace game {

void PlatformAdController::ShowBanner(float delay) {
    StartRoutine(CRShowBanner(delay));
}

void PlatformAdController::HideBanner(bool destroyBanner) {
    Service<engine::AdSdk>().BannerHide(destroyBanner);
}

bool PlatformAdController::IsInterstitialReady() const {
    return Service<engine::AdSdk>().IsReady(videoAdPlacementID);
}

void PlatformAdController::ShowInterstitial(float delay) {
    StartRoutine(CRShowInterstitial(delay));
}

bool PlatformAdController::IsRewardedVideoReady() const {
    return Service<engine::AdSdk>().IsReady(rewardedVideoAdPlacementID);
}

void PlatformAdController::ShowRewardedVideo(float delay, engine::AdReward reward) {
    StartRoutine(CRShowRewardedVideo(delay, std::move(reward)));
}

// Waits for a banner the network may already be loading, asks for one every five seconds
// without it, shows it once and ends: a banner lost later is not brought back.
engine::Routine PlatformAdController::CRShowBanner(float delay) {
    co_await engine::WaitSeconds{delay};
    timer = 0.0f;
    while (!Service<engine::AdSdk>().BannerIsLoaded()) {
        co_await engine::NextFrame{};
        timer += engine::Time::DeltaTime();
        if (timer >= BANNER_RELOAD_INTERVAL) {
            timer = 0.0f;
            Service<engine::AdSdk>().BannerLoad(bannerAdPlacementID);
        }
    }
    Service<engine::AdSdk>().BannerShow(bannerAdPlacementID);
}

// An interstitial that stopped being ready during the delay is dropped.
engine::Routine PlatformAdController::CRShowInterstitial(float delay) {
    co_await engine::WaitSeconds{delay};
    engine::AdSdk& sdk = Service<engine::AdSdk>();
    if (sdk.IsReady(videoAdPlacementID)) {
        sdk.Show(videoAdPlacementID, engine::AdShowOptions{});
    }
}

// Readiness is not asked again: AdManager asked just before the video was offered, and a video
// that cannot be shown is reported as failed by the network.
engine::Routine PlatformAdController::CRShowRewardedVideo(float delay, engine::AdReward reward) {
    co_await engine::WaitSeconds{delay};
    engine::AdShowOptions options;
    options.resultCallback = &PlatformAdController::OnRewardedAdShowResult;
    options.reward = std::move(reward);
    Service<engine::AdSdk>().Show(rewardedVideoAdPlacementID, options);
}

void PlatformAdController::OnRewardedAdShowResult(engine::AdShowResult result) {
    if (AdManager* manager = AdManager::Instance.Get()) {
        manager->OnRewardedVideoClosed(result == engine::AdShowResult::Finished);
    }
}

void PlatformAdController::Fields(engine::FieldVisitor& v) {
    v("adGameID", adGameID);
    v("bannerAdPlacementID", bannerAdPlacementID);
    v("videoAdPlacementID", videoAdPlacementID);
    v("rewardedVideoAdPlacementID", rewardedVideoAdPlacementID);
    v("enableTestMode", enableTestMode);
}

void PlatformAdController::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::TakeWhenFree);
}

void PlatformAdController::Start() {
    // A later copy never holds the role and is never called, so it leaves the network alone.
    if (Instance.Get() == this) {
        Service<engine::AdSdk>().Initialize(adGameID, enableTestMode);
    }
}

void PlatformAdController::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

}  // namespace game
