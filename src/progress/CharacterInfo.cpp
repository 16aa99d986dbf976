#include "progress/CharacterInfo.h"

#include "engine/core/Fields.h"
#include "engine/platform/PrefsStore.h"
#include "progress/CoinManager.h"
#include "progress/TextCase.h"

namespace game {
namespace {

constexpr int OWNED = 1;

}  // namespace

bool CharacterInfo::IsUnlocked() const {
    return isFree || Service<engine::PrefsStore>().GetInt(characterName, 0) == OWNED;
}

bool CharacterInfo::Unlock() {
    if (isFree) {
        return true;
    }
    engine::PrefsStore& store = Service<engine::PrefsStore>();
    if (store.GetInt(characterName, 0) == OWNED) {
        return true;
    }
    VelmoroGames::CoinManager* coins = VelmoroGames::CoinManager::Instance.Get();
    if (!coins || coins->Coins() < characterPrice) {
        return false;
    }
    // The price and the flag reach the disk in one save: a kill at any moment leaves both
    // changed or neither.
    store.SetInt(characterName, OWNED);
    coins->RemoveCoins(characterPrice);
    store.Save();
    return true;
}

void CharacterInfo::Fields(engine::FieldVisitor& v) {
    v("characterName", characterName);
    v("characterPrice", characterPrice, engine::FieldRange{0, 1000000000});
    v("isFree", isFree);
    v.Check(!characterName.empty(), "characterName", "a name (it keys the owned flag)", "\"\"");
    // The roster's templates stay inactive, so the data file is where their names arrive.
    UpperCaseName();
}

void CharacterInfo::Awake() {
    UpperCaseName();
}

void CharacterInfo::UpperCaseName() {
    characterName = ToUpperUtf8(characterName);
}

}  // namespace game
