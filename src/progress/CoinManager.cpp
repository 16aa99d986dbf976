#include "progress/CoinManager.h"

#include <nlohmann/json.hpp>

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/platform/PrefsStore.h"

namespace VelmoroGames {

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
    SetCoins(engine::PrefsStore::Get().GetInt(PPK_COINS, initialCoins));
}

void CoinManager::AddCoins(int amount) {
    currentCoins += amount;
    engine::PrefsStore::Get().SetInt(PPK_COINS, currentCoins);
    CoinsUpdated.Raise(currentCoins);
}

void CoinManager::RemoveCoins(int amount) {
    currentCoins -= amount;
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
