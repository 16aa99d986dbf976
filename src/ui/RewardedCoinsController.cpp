/*
 * Pays out coins one by one on a pop-up, then turns the sunburst for a while and hides the pop-up.
 * StartReward starts the single Rewarding routine or, while it runs, queues the amount; the
 * routine takes queued amounts in order before it ends, so payouts never overlap.
 */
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
    // Hidden from outside (a scene load): what was not counted yet is not paid.
    pending.clear();
}

engine::Routine RewardedCoinsController::Rewarding(int amount) {
    while (true) {
        if (sunbrust) {
            sunbrust->SetActive(false);
        }
        // Each coin is paid as it is counted, so a payout cut short has credited just the coins
        // counted so far. An amount of 0 or less goes straight to the sunburst.
        for (int i = 1; i <= amount; ++i) {
            PlayOneShot(&SoundManager::coin);
            if (VelmoroGames::CoinManager* coins = VelmoroGames::CoinManager::Instance.Get()) {
                coins->AddCoins(1);
            }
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
            // Checked after the wait, so the last turn is also on screen for a frame.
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
    // Reached only with an empty queue, so hiding the pop-up drops no payout.
    gameObject().SetActive(false);
}

}  // namespace game
