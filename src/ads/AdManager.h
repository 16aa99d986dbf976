#pragma once
// AdManager: when advertising is shown and what a watched video earns.
//
// A long-lived service (the first one stays for the program run). It starts the banner once,
// counts the game's state changes to offer an interstitial every N-th time, answers whether a
// rewarded video can be offered, shows it, and turns its outcome into a revive of the run or a
// coin reward paid through the game screens. It never talks to a network itself: the adapters
// (PlatformAdController, AdmobController) do.
//
// The outcome of a video is a two-flag mailbox: OnRewardedVideoClosed only records it, and the
// next Update acts on it. A coin reward whose outcome arrives while no game screens exist (no
// UIManager, or one that is not active) is kept and paid as soon as screens are there again.
#include <vector>

#include "common/Event.h"
#include "common/GameTypes.h"
#include "common/SingleInstance.h"
#include "common/UpwardCalls.h"
#include "engine/core/Component.h"

namespace game {

enum class BannerAdType : int { NONE = 0, PLATFORM = 1, ADMOB = 2 };
enum class InterstitialAdType : int { PLATFORM = 0, ADMOB = 1 };
enum class RewardedAdType : int { PLATFORM = 0, ADMOB = 1 };

constexpr int FieldEnumCount(BannerAdType) {
    return 3;
}
constexpr int FieldEnumCount(InterstitialAdType) {
    return 2;
}
constexpr int FieldEnumCount(RewardedAdType) {
    return 2;
}

// One interstitial rule: an interstitial is tried on every GameStateCountForShowingAd-th entry
// into GameStateForShowingAd, on the first ready network of the list.
struct ShowAdConfig {
    GameState GameStateForShowingAd = GameState::GameOver;
    int GameStateCountForShowingAd = 3;
    float ShowingAdDelay = 0.2f;
    std::vector<InterstitialAdType> ListInterstitialAdType;

    void Fields(engine::FieldVisitor& v);
};

class AdManager : public engine::ComponentT<AdManager>, public RewardedVideos {
public:
    static inline game::InstanceRef<AdManager> Instance{
        "every first scene's services (PlaceServices)"};

    // Scene-set values; the construction defaults show no ads and offer no videos.
    BannerAdType bannerAdType = BannerAdType::NONE;
    float showingBannerAdDelay = 0.5f;
    std::vector<ShowAdConfig> listShowInterstitialAdConfig;
    float showingRewardedVideoAdDelay = 0.2f;
    std::vector<RewardedAdType> listRewardedAdType;
    int minRewardedCoins = 40;  // included
    int maxRewardedCoins = 80;  // excluded
    float rewardDelay = 0.2f;

    // Run state, never stored. One count-down per rule, filled at the first frame.
    std::vector<int> listShowAdCount;
    RewardedAdType readyAdType = RewardedAdType::PLATFORM;
    bool isCalledback = false;
    bool isRewarded = false;

    // Whether a rewarded video can be offered now; remembers the network in readyAdType.
    [[nodiscard]] bool IsRewardedVideoAdReady() override;
    // Shows a rewarded video on the network found ready by the last query.
    void ShowRewardedVideoAd();
    // The adapters' report of a rewarded video; acted on at this component's next frame.
    void OnRewardedVideoClosed(bool isFinishedVideo);

    // Coin rewards earned while no game screens were there, oldest first.
    [[nodiscard]] const std::vector<int>& PendingRewards() const { return pendingRewards; }

    // After the adapters (which take their Instance in Awake) and before the game's screens.
    [[nodiscard]] int ExecutionOrder() const override { return -50; }
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    void GameManager_GameStateChanged(GameState obj);
    void HandleRewardedVideoOutcome();
    void PayPendingRewards();

    EventConnection gameStateConnection;
    std::vector<int> pendingRewards;
};

}  // namespace game
