#include "ui/RewardedCoinsController.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "progress/CoinManager.h"

namespace game {
namespace {

void PlayOneShot(Sound SoundManager::*sound) {
    if (SoundManager* manager = SoundManager::Instance.Get()) {
        manager->PlaySound(manager->*sound);
    }
}

}  // namespace

void RewardedCoinsController::StartReward(int coinAmount) {
    if (!gameObject().activeInHierarchy()) {
        // No routine runs on a hidden pop-up: the coins wait, still owed, for the next one.
        ReturnUnpaid(coinAmount);
        return;
    }
    if (rewarding.IsRunning()) {
        pending.push_back(coinAmount);
        return;
    }
    rewarding = StartRoutine(Rewarding(coinAmount));
}

bool RewardedCoinsController::IsRewarding() const {
    return rewarding.IsRunning() || !pending.empty();
}

void RewardedCoinsController::OnDisable() {
    // Hidden from outside or unloaded mid-count: what was not counted yet is still owed, and
    // is handed back to be paid on the next pop-up.
    ReturnUnpaid(uncounted);
    uncounted = 0;
    for (int coins : pending) {
        ReturnUnpaid(coins);
    }
    pending.clear();
}

void RewardedCoinsController::ReturnUnpaid(int coins) {
    VelmoroGames::CoinManager* manager = VelmoroGames::CoinManager::Instance.Get();
    if (manager && coins > 0) {
        manager->ReturnUnpaid(coins);
    }
}

engine::Routine RewardedCoinsController::Rewarding(int amount) {
    while (true) {
        if (sunbrust) {
            sunbrust->SetActive(false);
        }
        uncounted = amount;
        for (int i = 1; i <= amount; ++i) {
            PlayOneShot(&SoundManager::coin);
            if (VelmoroGames::CoinManager* coins = VelmoroGames::CoinManager::Instance.Get()) {
                coins->PayOwedCoin();
            }
            --uncounted;
            if (engine::Text* label = coinTxt.Get()) {
                label->text = std::to_string(i);
            }
            co_await engine::WaitSeconds{COIN_INTERVAL};
        }
        PlayOneShot(&SoundManager::rewarded);
        if (sunbrust) {
            sunbrust->SetActive(true);
        }
        float t = 0.0f;
        while (true) {
            float step = engine::Time::DeltaTime();
            t += step;
            if (engine::GameObject* burst = sunbrust.Get()) {
                burst->transform().Rotate(glm::vec3(0.0f, 0.0f, step * SUNBURST_SPEED));
            }
            co_await engine::NextFrame();
            if (t >= SUNBURST_TIME) {
                break;
            }
        }
        if (pending.empty()) {
            break;
        }
        // The next payout starts on the pop-up still shown, its count from 1 again.
        amount = pending.front();
        pending.erase(pending.begin());
    }
    gameObject().SetActive(false);
}

}  // namespace game
