#pragma once
// CharacterManager: the roster of selectable characters and which one is selected.
//
// A long-lived service: the first one made keeps the role for the whole program run (and its
// roster) and survives scene loads; a copy brought in by a later scene destroys its own object
// at once. The roster's templates are inactive scene objects, each with a CharacterInfo and its
// own body (a MeshRenderer with the body mesh and material); the builder keeps them as inactive
// children of the manager's object so that they live and die with it.
//
// SelectedIndex reads and writes the store on every access and is not checked; the game reads
// the selection through SelectedCharacterIndex / SelectedCharacter, which clamp a stored index
// that lies outside the roster (a roster that became shorter) into it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>
#include "common/GameTags.h"
#include "common/SingleInstance.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CharacterInfo;

class CharacterManager : public engine::ComponentT<CharacterManager> {
public:
    static inline game::InstanceRef<CharacterManager> Instance{
        "the Gameplay scene's roster object (BuildRoster), kept across scene loads"};
    // Preference key of the selected index.
    static inline const std::string Selected_Character_Key = "VELMORO_CURRENT_CHARACTER";

    // The roster in display order.
    std::vector<engine::Ref<engine::GameObject>> characters;
    void Refs(engine::RefVisitor& v) override { v(characters); }

    // The stored selected index, 0 when none is stored.
    [[nodiscard]] static int SelectedIndex();
    // Stores the index and requests a save; no range check.
    static void SetSelectedIndex(int value);

    // SelectedIndex clamped into [0, characters - 1] (0 for an empty roster).
    [[nodiscard]] int SelectedCharacterIndex() const;
    // The selected character's template object, or nullptr for an empty roster.
    [[nodiscard]] engine::GameObject* SelectedCharacter() const;
    [[nodiscard]] CharacterInfo* SelectedCharacterInfo() const;

    [[nodiscard]] int ExecutionOrder() const override { return execution_order::SERVICES; }
    // Refuses a roster whose owned flags would share a key with each other or with another
    // stored value (a character named "BestScore" would write over the best score).
    void CheckSceneData() const override;
    void Awake() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;
};

}  // namespace game
