#pragma once
// PlatformAdController: the adapter between AdManager and the platform's ad network
// (engine::AdSdk). It initialises the network at its first frame, keeps a banner on screen,
// shows interstitials and rewarded videos on named placements and reports a rewarded video's
// outcome to AdManager (finished, or not finished for a skipped or failed one).
//
// It takes Instance only when nobody holds it and does not keep itself across scene loads: put
// it where it lives for the whole program run (beside AdManager). The show and banner
// operations return at once and run as frame routines on this component.
#include <string>

#include "common/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/platform/AdSdk.h"

namespace game {

class PlatformAdController : public engine::ComponentT<PlatformAdController> {
public:
    static inline game::InstanceRef<PlatformAdController> Instance{
        "the AdManager object of every first scene (PlaceServices)"};

    // Seconds without a banner before (another) load is asked for.
    static constexpr float BANNER_RELOAD_INTERVAL = 5.0f;

    // The game's identifier at the ad network: set in the scene data, never in code.
    std::string adGameID;
    std::string bannerAdPlacementID = "banner";
    std::string videoAdPlacementID = "video";
    std::string rewardedVideoAdPlacementID = "rewardedVideo";
    bool enableTestMode = false;

    // Starts CRShowBanner: after `delay` seconds shows the banner once it is loaded.
    void ShowBanner(float delay);
    void HideBanner(bool destroyBanner);
    [[nodiscard]] bool IsInterstitialReady() const;
    // Starts CRShowInterstitial: after `delay` seconds, shows it if it is still ready.
    void ShowInterstitial(float delay);
    [[nodiscard]] bool IsRewardedVideoReady() const;
    // Starts CRShowRewardedVideo: after `delay` seconds shows the video, telling the network what
    // it gives (`reward`, for its count-down and end card); its outcome goes to AdManager.
    void ShowRewardedVideo(float delay, engine::AdReward reward = {});

    // Seconds counted by the banner routine since its last load request.
    [[nodiscard]] float BannerTimer() const { return timer; }

    // Before AdManager, which calls it from its own first frame.
    [[nodiscard]] int ExecutionOrder() const override { return -60; }
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CRShowBanner(float delay);
    engine::Routine CRShowInterstitial(float delay);
    engine::Routine CRShowRewardedVideo(float delay, engine::AdReward reward);
    // Needs nothing of the adapter, so an outcome still reaches AdManager if the adapter went.
    static void OnRewardedAdShowResult(engine::AdShowResult result);

    float timer = 0.0f;
};

}  // namespace game
