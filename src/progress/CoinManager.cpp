/*
 * Holds the coin balance in memory and writes each change through to the preference store. Awake
 * settles which manager has the role, and Start loads the balance for that one alone. Later
 * changes pass through ClampedBalance, then the store, then the CoinsUpdated event.
 */
#include "progress/CoinManager.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/platform/Log.h"
#include "engine/platform/PrefsStore.h"

namespace VelmoroGames {

namespace {

// A balance stays in [0, INT_MAX]: at the top it stops growing instead of wrapping negative.
int ClampedBalance(int balance, int amount) {
    // Examples: 5 and -8 sum to -3, which becomes 0; INT_MAX and 1 overflow, which gives INT_MAX.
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
    if (Instance.Get() == this) {
        Reset();
    }
}

void CoinManager::OnDestroy() {
    game::ReleaseInstance(Instance, *this);
}

void CoinManager::Reset() {
    engine::PrefsStore& store = engine::PrefsStore::Get();
    const int stored = store.GetInt(PPK_COINS, initialCoins);
    // A negative balance is corrected in the store too, so the next load does not meet it again.
    if (stored < 0) {
        engine::LogWarning(
            "progress", "stored coin balance " + std::to_string(stored) + " is below 0; using 0");
        store.SetInt(PPK_COINS, 0);
    }
    SetCoins(std::max(stored, 0));
}

void CoinManager::AddCoins(int amount) {
    currentCoins = ClampedBalance(currentCoins, amount);
    // Stored before the event is raised, so a listener finds the field and the store already
    // agreeing with the value it receives.
    engine::PrefsStore::Get().SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::RemoveCoins(int amount) {
    // INT_MIN has no positive counterpart in an int, so negating it would overflow; INT_MAX stands
    // in.
    currentCoins = ClampedBalance(currentCoins, amount == INT_MIN ? INT_MAX : -amount);
    engine::PrefsStore::Get().SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::Report(nlohmann::json& out) const {
    if (Instance.Get() != this) {
        return;
    }
    out["coins"] = currentCoins;
}

}  // namespace VelmoroGames
