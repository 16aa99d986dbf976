#include "ads/AdManager.h"

#include <nlohmann/json.hpp>

#include "ads/AdmobController.h"
#include "ads/PlatformAdController.h"
#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/GameManager.h"
#include "progress/CoinManager.h"

namespace game {
namespace {

// Coin rewards come in whole steps of this many coins.
constexpr int REWARD_COIN_STEP = 5;
// What a watched video gives, for a network that says so while it plays and at its end.
struct RewardWords {
    const char* name;
    const char* outcome;
};
constexpr RewardWords REVIVE_REWARD{"Second chance", "Your run goes on!"};
constexpr RewardWords COINS_REWARD{"Free coins", "Your coins are on the way"};

}  // namespace

void ShowAdConfig::Fields(engine::FieldVisitor& v) {
    v("GameStateForShowingAd", GameStateForShowingAd);
    // No range is given here: a count of 1 or less makes every matching state change an occasion.
    v("GameStateCountForShowingAd", GameStateCountForShowingAd);
    v("ShowingAdDelay", ShowingAdDelay, engine::FieldRange{0, 3600});
    v("ListInterstitialAdType", ListInterstitialAdType);
}

// List order is priority: the first ready network wins. When none is ready, readyAdType keeps its
// earlier value, so a caller should act on the result and not on that field.
bool AdManager::IsRewardedVideoAdReady() {
    for (RewardedAdType type : listRewardedAdType) {
        if (type == RewardedAdType::PLATFORM) {
            if (PlatformAdController* platform = PlatformAdController::Instance.Get();
                platform && platform->IsRewardedVideoReady()) {
                readyAdType = RewardedAdType::PLATFORM;
                return true;
            }
        } else if (AdmobController* admob = AdmobController::Instance.Get();
                   admob && admob->IsRewardedVideoReady()) {
            // Never reached in this build: the AdMob adapter has no network behind it.
            readyAdType = RewardedAdType::ADMOB;
            return true;
        }
    }
    return false;
}

void AdManager::ShowRewardedVideoAd() {
    if (readyAdType == RewardedAdType::PLATFORM) {
        if (PlatformAdController* platform = PlatformAdController::Instance.Get()) {
            // The same video revives or pays coins: the game state says which, as the outcome
            // will (HandleRewardedVideoOutcome).
            const GameManager* manager = GameManager::Instance.Get();
            const bool reviving = manager && manager->GameState() == GameState::Revive;
            const RewardWords& words = reviving ? REVIVE_REWARD : COINS_REWARD;
            platform->ShowRewardedVideo(showingRewardedVideoAdDelay, {words.name, words.outcome});
        }
    } else if (AdmobController* admob = AdmobController::Instance.Get()) {
        admob->ShowRewardedVideo(showingRewardedVideoAdDelay);
    }
}

void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
    isCalledback = true;
    isRewarded = isFinishedVideo;
}

void AdManager::GameManager_GameStateChanged(GameState obj) {
    // Walks the counters, not the rules: until Start has filled them the list is empty and state
    // changes are ignored. Entry i of both lists belongs together.
    for (std::size_t i = 0; i < listShowAdCount.size(); ++i) {
        const ShowAdConfig& rule = listShowInterstitialAdConfig[i];
        if (obj != rule.GameStateForShowingAd) {
            continue;
        }
        // With a count of 3, matching entries go 3 to 2, 2 to 1, then 1 to 0, and the third one
        // tries an ad.
        listShowAdCount[i] -= 1;
        if (listShowAdCount[i] > 0) {
            continue;
        }
        // Reset whether or not an ad follows: an occasion with no ready network is lost.
        listShowAdCount[i] = rule.GameStateCountForShowingAd;
        for (InterstitialAdType type : rule.ListInterstitialAdType) {
            if (type == InterstitialAdType::PLATFORM) {
                PlatformAdController* platform = PlatformAdController::Instance.Get();
                if (platform && platform->IsInterstitialReady()) {
                    platform->ShowInterstitial(rule.ShowingAdDelay);
                    // Leaves only the network loop, so one rule shows at most one ad, but later
                    // rules for the same state still get their turn.
                    break;
                }
            } else if (AdmobController* admob = AdmobController::Instance.Get();
                       admob && admob->IsInterstitialReady()) {
                admob->ShowInterstitial(rule.ShowingAdDelay);
                break;
            }
        }
    }
}

void AdManager::HandleRewardedVideoOutcome() {
    isCalledback = false;
    GameManager* manager = GameManager::Instance.Get();
    const bool reviving = manager && manager->GameState() == GameState::Revive;
    if (!isRewarded) {
        if (reviving) {
            manager->GameOver();
        }
        return;
    }
    if (reviving) {
        // IsRevived is set before Playing is raised: a revived run is offered no second revive.
        manager->SetContinueGame();
        return;
    }
    const int coins = Service<engine::Random>().Range(minRewardedCoins, maxRewardedCoins) /
                      REWARD_COIN_STEP * REWARD_COIN_STEP;
    // Owed and saved at once: a game ended before the pop-up has counted it in pays the rest at
    // its next start.
    if (VelmoroGames::CoinManager* balance = VelmoroGames::CoinManager::Instance.Get()) {
        balance->OweCoins(coins);
    }
    pendingRewards.push_back(coins);
}

// The screens' coin pop-up pays the reward; with no screens there (another scene, or between
// loads) the reward waits for the next ones rather than being lost.
void AdManager::PayPendingRewards() {
    GameScreens* screens = GameScreens::Current();
    if (pendingRewards.empty() || !screens) {
        return;
    }
    // Each reward gets its own StartReward call, oldest first, and the queue is cleared afterwards
    // so none is paid twice.
    for (int coins : pendingRewards) {
        screens->StartReward(rewardDelay, coins);
    }
    pendingRewards.clear();
}

void AdManager::Fields(engine::FieldVisitor& v) {
    v("bannerAdType", bannerAdType);
    v("showingBannerAdDelay", showingBannerAdDelay, engine::FieldRange{0, 3600});
    v("listShowInterstitialAdConfig", listShowInterstitialAdConfig);
    v("showingRewardedVideoAdDelay", showingRewardedVideoAdDelay, engine::FieldRange{0, 3600});
    v("listRewardedAdType", listRewardedAdType);
    v("minRewardedCoins", minRewardedCoins, engine::FieldRange{0, 1000000});
    v("maxRewardedCoins", maxRewardedCoins, engine::FieldRange{0, 1000000});
    v("rewardDelay", rewardDelay, engine::FieldRange{0, 3600});
    // The upper bound is excluded from the draw, so equal bounds would leave no value to pick.
    v.Check(maxRewardedCoins > minRewardedCoins, "maxRewardedCoins",
            "a bound above minRewardedCoins (" + std::to_string(minRewardedCoins) + ")",
            std::to_string(maxRewardedCoins));
}

void AdManager::Awake() {
    // Only the copy that wins the claim is registered as the source of rewarded videos.
    if (ClaimInstance(Instance, *this, InstanceRule::KeepFirst)) {
        RewardedVideos::Hold(*this);
    }
}

void AdManager::OnEnable() {
    gameStateConnection = GameManager::GameStateChanged.Subscribe(
        *this, [this](GameState state) { GameManager_GameStateChanged(state); });
}

void AdManager::Start() {
    // A copy that is not the Instance stops here with no counters, so its event subscription
    // counts nothing and it starts no banner or request.
    if (Instance.Get() != this) {
        return;
    }
    for (const ShowAdConfig& rule : listShowInterstitialAdConfig) {
        listShowAdCount.push_back(rule.GameStateCountForShowingAd);
    }
    // A missing adapter is treated as a network that is never ready.
    PlatformAdController* platform = PlatformAdController::Instance.Get();
    AdmobController* admob = AdmobController::Instance.Get();
    if (bannerAdType == BannerAdType::PLATFORM && platform) {
        platform->ShowBanner(showingBannerAdDelay);
    } else if (bannerAdType == BannerAdType::ADMOB && admob) {
        admob->LoadAndShowBanner(showingBannerAdDelay);
    }
    // Only AdMob is asked for ads ahead of time; the platform adapter is just queried for
    // readiness when an ad is due.
    for (const ShowAdConfig& rule : listShowInterstitialAdConfig) {
        for (InterstitialAdType type : rule.ListInterstitialAdType) {
            if (type == InterstitialAdType::ADMOB && admob) {
                admob->RequestInterstitial();
            }
        }
    }
    for (RewardedAdType type : listRewardedAdType) {
        if (type == RewardedAdType::ADMOB && admob) {
            admob->RequestRewardedVideo();
        }
    }
}

void AdManager::Update() {
    // The outcome comes before the payout, so coins earned now are paid in the same frame if
    // screens are present.
    if (isCalledback) {
        HandleRewardedVideoOutcome();
    }
    PayPendingRewards();
}

void AdManager::OnDisable() {
    // State changes are not counted while disabled.
    gameStateConnection.Disconnect();
}

void AdManager::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

void AdManager::Report(nlohmann::json& out) const {
    // Only the Instance writes, so another copy cannot overwrite the key with its own queue.
    if (Instance.Get() != this) {
        return;
    }
    out["pendingRewardCoins"] = pendingRewards;
}

}  // namespace game
