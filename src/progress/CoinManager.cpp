#include "progress/CoinManager.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace VelmoroGames {

namespace {

// A balance stays in [0, INT_MAX]: at the top it stops growing instead of wrapping negative.
int ClampedBalance(int balance, int amount) {
    int sum = 0;
    if (__builtin_add_overflow(balance, amount, &sum)) {
        return amount > 0 ? INT_MAX : 0;
    }
    return std::max(sum, 0);
}

}  // namespace

void CoinManager::Fields(engine::FieldVisitor& v) {
    v("initialCoins", initialCoins, engine::FieldRange{0, 1000000000});
}

void CoinManager::Awake() {
    game::ClaimInstance(Instance, *this, game::InstanceRule::KeepFirst);
}

void CoinManager::Start() {
    if (Instance.Get() != this) {
        return;
    }
    Reset();
    // What the last program run owed and did not count in is paid in this one.
    if (owedCoins > 0) {
        unpaid.assign(1, owedCoins);
    }
}

void CoinManager::OnDestroy() {
    game::ReleaseInstance(Instance, *this);
}

void CoinManager::Reset() {
    engine::PrefsStore& store = Service<engine::PrefsStore>();
    const int stored = store.GetInt(PPK_COINS, initialCoins);
    if (stored < 0) {
        engine::LogWarning(
            "progress", "stored coin balance " + std::to_string(stored) + " is below 0; using 0");
        store.SetInt(PPK_COINS, 0);
    }
    SetCoins(std::max(stored, 0));
    const int owed = store.GetInt(PPK_OWED_COINS, 0);
    if (owed < 0) {
        engine::LogWarning("progress",
                           "stored owed coins " + std::to_string(owed) + " are below 0; using 0");
        store.SetInt(PPK_OWED_COINS, 0);
    }
    owedCoins = std::max(owed, 0);
}

void CoinManager::OweCoins(int amount) {
    engine::PrefsStore& store = Service<engine::PrefsStore>();
    owedCoins = ClampedBalance(owedCoins, amount);
    store.SetInt(PPK_OWED_COINS, owedCoins);
    store.Save();
}

void CoinManager::PayOwedCoin() {
    engine::PrefsStore& store = Service<engine::PrefsStore>();
    currentCoins = ClampedBalance(currentCoins, 1);
    store.SetInt(PPK_COINS, currentCoins);
    if (owedCoins > 0) {
        --owedCoins;
        store.SetInt(PPK_OWED_COINS, owedCoins);
    }
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::ReturnUnpaid(int amount) {
    int waiting = 0;
    for (int coins : unpaid) {
        waiting += coins;
    }
    // A payout that was never owed (nothing is left to owe) is not paid twice.
    amount = std::min(amount, owedCoins - waiting);
    if (amount > 0) {
        unpaid.push_back(amount);
    }
}

std::vector<int> CoinManager::TakeUnpaid() {
    std::vector<int> taken;
    taken.swap(unpaid);
    return taken;
}

void CoinManager::AddCoins(int amount) {
    currentCoins = ClampedBalance(currentCoins, amount);
    Service<engine::PrefsStore>().SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::RemoveCoins(int amount) {
    currentCoins = ClampedBalance(currentCoins, amount == INT_MIN ? INT_MAX : -amount);
    Service<engine::PrefsStore>().SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::Report(nlohmann::json& out) const {
    if (Instance.Get() != this) {
        return;
    }
    out["coins"] = currentCoins;
}

}  // namespace VelmoroGames
