/*
 * Keeps the selected character as an index in the preference store and turns it into a roster
 * entry on request. The lookups build on each other: stored index, clamped index, template object,
 * then its CharacterInfo. Nothing is cached, so a newly stored index shows at the next call.
 */
#include "progress/CharacterManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/SingleInstance.h"
#include "engine/platform/PrefsStore.h"
#include "progress/CharacterInfo.h"

namespace game {

int CharacterManager::SelectedIndex() {
    return engine::PrefsStore::Get().GetInt(Selected_Character_Key, 0);
}

void CharacterManager::SetSelectedIndex(int value) {
    engine::PrefsStore& store = engine::PrefsStore::Get();
    store.SetInt(Selected_Character_Key, value);
    store.Save();
}

int CharacterManager::SelectedCharacterIndex() const {
    // With 5 characters a stored 7 becomes 4 and a stored -2 becomes 0. An empty roster gives last
    // = -1, raised to 0 because std::clamp needs its upper bound not below the lower.
    int last = static_cast<int>(characters.size()) - 1;
    return std::clamp(SelectedIndex(), 0, std::max(last, 0));
}

engine::GameObject* CharacterManager::SelectedCharacter() const {
    if (characters.empty()) {
        return nullptr;
    }
    return characters[static_cast<std::size_t>(SelectedCharacterIndex())].Get();
}

CharacterInfo* CharacterManager::SelectedCharacterInfo() const {
    engine::GameObject* character = SelectedCharacter();
    return character ? character->GetComponent<CharacterInfo>() : nullptr;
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
