/*
 * Keeps the stored index of the chosen character and turns it into an object of the roster. The
 * index goes straight to and from the preference store, and the roster readers clamp it on every
 * call, so an index outside the roster is corrected in the result but stays in the store as it is.
 * CheckSceneData works on the roster alone and compares upper-cased names with one another and
 * with the other stored keys. Only the manager that holds Instance writes a report.
 */
#include "progress/CharacterManager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "audio/SoundManager.h"
#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/platform/PrefsStore.h"
#include "progress/CharacterInfo.h"
#include "progress/CoinManager.h"
#include "progress/DailyRewardManager.h"
#include "progress/ScoreManager.h"
#include "progress/TextCase.h"

namespace game {
namespace {

struct StoredKey {
    std::string_view key;
    const char* holds;
};

std::string NameField(const engine::GameObject& character) {
    return "object '" + engine::FieldVisitor::Name(character.name) +
           "', component CharacterInfo, field characterName";
}

std::string Quoted(const std::string& name) {
    return "\"" + engine::FieldVisitor::Name(name) + "\"";
}

}  // namespace

int CharacterManager::SelectedIndex() {
    return engine::World::Current().Service<engine::PrefsStore>().GetInt(Selected_Character_Key, 0);
}

void CharacterManager::SetSelectedIndex(int value) {
    engine::PrefsStore& store = engine::World::Current().Service<engine::PrefsStore>();
    store.SetInt(Selected_Character_Key, value);
    store.Save();
}

int CharacterManager::SelectedCharacterIndex() const {
    int last = static_cast<int>(characters.size()) - 1;
    // A stored 7 in a roster of 4 gives 3, and a stored -2 gives 0. For an empty roster last is
    // -1; std::clamp needs a low bound that is not above the high one, hence the max with 0.
    return std::clamp(SelectedIndex(), 0, std::max(last, 0));
}

engine::GameObject* CharacterManager::SelectedCharacter() const {
    // The clamped index is 0 for an empty roster too, so without this test the access below would
    // read past the end of the vector.
    if (characters.empty()) {
        return nullptr;
    }
    return characters[static_cast<std::size_t>(SelectedCharacterIndex())].Get();
}

CharacterInfo* CharacterManager::SelectedCharacterInfo() const {
    engine::GameObject* character = SelectedCharacter();
    return character ? character->GetComponent<CharacterInfo>() : nullptr;
}

void CharacterManager::CheckSceneData() const {
    constexpr const char* EXPECTED = "a name whose upper case keys an owned flag of its own";
    // Every other key the game stores; an owned flag must not land on one of them.
    const StoredKey otherKeys[] = {
        {VelmoroGames::ScoreManager::BESTSCORE, "the best score"},
        {VelmoroGames::CoinManager::PPK_COINS, "the coin balance"},
        {VelmoroGames::CoinManager::PPK_OWED_COINS, "the coins a reward still owes"},
        {VelmoroGames::DailyRewardManager::NextRewardTimePPK, "the next daily reward time"},
        {Selected_Character_Key, "the selected character"},
        {SoundManager::MUTE_PREF_KEY, "the sound switch"},
        {SoundManager::MUSIC_PREF_KEY, "the music switch"},
    };
    // Upper-cased name to the first character that uses it, kept so that the message about a
    // second one can name the first.
    std::map<std::string, const engine::GameObject*> byKey;
    for (const engine::Ref<engine::GameObject>& ref : characters) {
        const engine::GameObject* character = ref.Get();
        const CharacterInfo* info = character ? character->GetComponent<CharacterInfo>() : nullptr;
        // An entry without an object or without a CharacterInfo has no name to compare.
        if (!info) {
            continue;
        }
        const std::string key = ToUpperUtf8(info->characterName);
        // The data's own spelling is gone by now: the name was upper-cased as it was read.
        const std::string found = Quoted(key) + " once upper-cased";
        for (const StoredKey& other : otherKeys) {
            // Compared after upper-casing, so a character named "bestscore" is caught as
            // "BESTSCORE".
            if (key == other.key) {
                engine::FieldVisitor::Fail(NameField(*character), EXPECTED,
                                           found + ", the stored key of " + other.holds);
            }
        }
        // emplace leaves an entry that is already there untouched, so on a clash earlier points at
        // the first character with this name.
        const auto [earlier, added] = byKey.emplace(key, character);
        if (!added) {
            engine::FieldVisitor::Fail(NameField(*character), EXPECTED,
                                       found + ", the name of object '" +
                                           engine::FieldVisitor::Name(earlier->second->name) +
                                           "' too");
        }
    }
}

void CharacterManager::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::KeepFirst);
}

void CharacterManager::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

void CharacterManager::Report(nlohmann::json& out) const {
    if (Instance.Get() != this) {
        return;
    }
    out["selectedCharacter"] = SelectedCharacterIndex();
    if (CharacterInfo* info = SelectedCharacterInfo()) {
        out["selectedCharacterName"] = info->characterName;
    }
}

}  // namespace game
