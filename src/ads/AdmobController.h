#pragma once
// AdmobController: the adapter for AdMob. This build has no AdMob network behind it: every
// operation keeps its shape but does nothing, both readiness queries answer false, and the show
// routines only wait, so AdManager never picks it.
//
// Like PlatformAdController it takes Instance only when nobody holds it and does not keep
// itself across scene loads.
#include "common/SingleInstance.h"
#include "engine/core/Component.h"

namespace game {

class AdmobController : public engine::ComponentT<AdmobController> {
public:
    static inline game::InstanceRef<AdmobController> Instance{
        "the AdManager object of every first scene (PlaceServices)"};

    void LoadAndShowBanner(float delay);
    void HideBanner() {}
    void RequestInterstitial() {}
    void RequestRewardedVideo() {}
    [[nodiscard]] bool IsInterstitialReady() const { return false; }
    [[nodiscard]] bool IsRewardedVideoReady() const { return false; }
    void ShowInterstitial(float delay);
    // Waits `delay` seconds of real time and ends: no outcome is ever reported.
    void ShowRewardedVideo(float delay);

    [[nodiscard]] int ExecutionOrder() const override { return -60; }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CRLoadAndShowBanner(float delay);
    engine::Routine CRShowInterstitial(float delay);
    engine::Routine CRShowRewardedVideoAd(float delay);
};

}  // namespace game
