/*
 * Keeps the coin balance and the coins still owed from rewards, in memory and in the preference
 * store. OweCoins raises the debt, PayOwedCoin moves it into the balance coin by coin, and
 * ReturnUnpaid lists a payout that was broken off until TakeUnpaid hands it out. That list is held
 * in memory only, so Start rebuilds it from the stored debt as one entry.
 */
#include "progress/CoinManager.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/platform/PrefsStore.h"
#include "progress/StoredCount.h"

namespace VelmoroGames {

namespace {

// A balance stays in [0, INT_MAX]: at the top it stops growing instead of wrapping negative.
int ClampedBalance(int balance, int amount) {
    int sum = 0;
    // The builtin returns true when the sum does not fit an int, and the sign of amount tells
    // which end was passed. INT_MAX - 5 plus 10 gives INT_MAX; 30 plus -50 fits, and its -20 is
    // raised to 0 below.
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
    SetCoins(game::ReadStoredCount(store, PPK_COINS, initialCoins, "coin balance"));
    owedCoins = game::ReadStoredCount(store, PPK_OWED_COINS, 0, "count of owed coins");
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
    // With 100 coins owed and payouts of 30 and 20 already waiting, at most 50 more are listed.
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
    // The swap empties the list, so a second call does not hand out the same coins again.
    taken.swap(unpaid);
    return taken;
}

void CoinManager::AddCoins(int amount) {
    currentCoins = ClampedBalance(currentCoins, amount);
    Service<engine::PrefsStore>().SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::RemoveCoins(int amount) {
    // -INT_MIN does not fit an int and negating it is undefined, so INT_MAX stands in for it.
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
