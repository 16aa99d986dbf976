#pragma once
// RewardedCoinsController: the pop-up that pays out a coin reward (the daily reward, the coins
// of a watched video). It adds the coins to the balance one at a time, 0.04 s apart, while its
// label counts them, then spins a sunburst for three seconds and hides its own object.
//
// The pop-up is shared by every payout. A payout started while another one is still on screen
// waits for it and then runs in full on the same pop-up, so no reward is cut short by the end of
// another one. The caller shows the pop-up's object before StartReward (routines run only on
// active objects).
//
// Every coin it pays is owed (CoinManager::OweCoins) and counted in with PayOwedCoin. What it
// has not counted when it is hidden from outside or unloaded, or is handed while hidden, goes
// back to CoinManager as unpaid, for the screens to pay on the next pop-up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class RewardedCoinsController : public engine::ComponentT<RewardedCoinsController> {
public:
    static constexpr float COIN_INTERVAL = 0.04f;
    static constexpr float SUNBURST_TIME = 3.0f;
    static constexpr float SUNBURST_SPEED = 100.0f;  // degrees per second

    // The sunburst behind the reward (the name is spelled so in the scene data).
    engine::Ref<engine::GameObject> sunbrust;
    // The running count of the coins paid by the payout on screen.
    engine::Ref<engine::Text> coinTxt;

    // Pays coinAmount coins now, or after the payouts already waiting.
    void StartReward(int coinAmount);

    // A payout is counting or spinning, or waiting for its turn.
    [[nodiscard]] bool IsRewarding() const;
    [[nodiscard]] int PendingRewards() const { return static_cast<int>(pending.size()); }

    void OnDisable() override;

private:
    engine::Routine Rewarding(int amount);
    static void ReturnUnpaid(int coins);

    engine::RoutineHandle rewarding;
    // Payouts started while one was under way, in the order they came.
    std::vector<int> pending;
    // Coins of the payout on screen not counted yet.
    int uncounted = 0;
};

}  // namespace game
