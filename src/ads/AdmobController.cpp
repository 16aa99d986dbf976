/*
 * Starts a coroutine for each show call that waits out the delay and ends, and claims the shared
 * Instance in Awake and gives it back in OnDestroy.
 */
#include "ads/AdmobController.h"

#include "common/SingleInstance.h"

namespace game {

void AdmobController::LoadAndShowBanner(float delay) {
    StartRoutine(CRLoadAndShowBanner(delay));
}

void AdmobController::ShowInterstitial(float delay) {
    StartRoutine(CRShowInterstitial(delay));
}

void AdmobController::ShowRewardedVideo(float delay) {
    StartRoutine(CRShowRewardedVideoAd(delay));
}

engine::Routine AdmobController::CRLoadAndShowBanner(float delay) {
    co_await engine::WaitSeconds{delay};
}

engine::Routine AdmobController::CRShowInterstitial(float delay) {
    co_await engine::WaitSeconds{delay};
}

// Counts real seconds, where the two routines above use WaitSeconds.
engine::Routine AdmobController::CRShowRewardedVideoAd(float delay) {
    co_await engine::WaitRealSeconds{delay};
}

void AdmobController::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::TakeWhenFree);
}

void AdmobController::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

}  // namespace game
