#pragma once
// CoinManager: the coin balance, mirrored under "VELMORO_COINS" in the preference store.
//
// A long-lived service with the same single-instance rule as ScoreManager. The balance is read
// once per program run (at the first frame of the first manager); AddCoins and RemoveCoins
// store every change and raise CoinsUpdated.
//
// A claimed reward is owed before it is paid: OweCoins stores the whole reward under
// "VELMORO_OWED_COINS" and saves at once, and the pop-up counts it in with PayOwedCoin, which
// writes the balance and the owed rest together. So a save taken at any moment holds
// balance + owed = the balance before the claim + the whole reward, whatever ends the game.
// What no pop-up is counting (the rest left at the last start, or by a pop-up hidden or
// unloaded mid-count) waits in TakeUnpaid for the screens to pay it.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "common/GameTags.h"
#include "common/SingleInstance.h"

#include "common/Event.h"
#include "engine/core/Component.h"

namespace VelmoroGames {

class CoinManager : public engine::ComponentT<CoinManager> {
public:
    static inline game::InstanceRef<CoinManager> Instance{
        "the Gameplay scene's \"CoinManager\" object (BuildGameplayScene)"};
    // Raised on every AddCoins and RemoveCoins with the new balance.
    static inline game::Event<int> CoinsUpdated;
    static constexpr const char* PPK_COINS = "VELMORO_COINS";
    // Coins of a claimed reward that the pop-up has not counted into the balance yet.
    static constexpr const char* PPK_OWED_COINS = "VELMORO_OWED_COINS";

    // Balance of a player who has no stored balance yet.
    int initialCoins = 0;

    [[nodiscard]] int Coins() const { return currentCoins; }

    // Balance = the stored one, or initialCoins when none is stored; raises nothing.
    void Reset();
    void AddCoins(int amount);
    // Does not check the balance: a buyer compares Coins() with the price first.
    void RemoveCoins(int amount);

    [[nodiscard]] int OwedCoins() const { return owedCoins; }
    // Owes a claimed reward: stored and saved at once, together with whatever the caller stored
    // just before (the daily reward's next time).
    void OweCoins(int amount);
    // One coin of a reward counted in: the balance rises by one (CoinsUpdated) and what is owed
    // drops by one, in the same write.
    void PayOwedCoin();
    // Owed coins that a pop-up stopped counting; at most what is still owed is kept.
    void ReturnUnpaid(int amount);
    // The owed coins that no pop-up is counting, one entry per payout; the caller pays them.
    [[nodiscard]] std::vector<int> TakeUnpaid();
    [[nodiscard]] bool HasUnpaid() const { return !unpaid.empty(); }

    [[nodiscard]] int ExecutionOrder() const override { return game::execution_order::SERVICES; }
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    void SetCoins(int value) { currentCoins = value; }

    int currentCoins = 0;
    int owedCoins = 0;
    std::vector<int> unpaid;
};

}  // namespace VelmoroGames
