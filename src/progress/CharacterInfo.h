#pragma once
// CharacterInfo: one character of the roster, on its template object (which carries the
// character's own body mesh and material) and on every copy the selection screen makes.
//
// The name, upper-cased by Unicode rules when the component is created (and when the scene
// data sets it), is also the preference key of the character's owned flag (1 = owned); two
// characters of the same name share that flag. Unlock buys the character with coins when it is not
// owned yet.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace game {

class CharacterInfo final : public engine::ComponentT<CharacterInfo> {
public:
    // Index in CharacterManager::characters; given by the selection screen to its copies.
    int characterSequenceNumber = 0;
    std::string characterName;
    int characterPrice = 0;
    // The look of every stair while this character is selected.
    std::shared_ptr<engine::Mesh> stairMesh;
    std::shared_ptr<engine::Material> material;
    bool isFree = false;

    // Free, or bought before.
    [[nodiscard]] bool IsUnlocked() const;
    // True when the character is owned afterwards. Buys it when the coin balance is at least the
    // price: the price is taken from the balance and the owned flag stored, in one save.
    bool Unlock();

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void UpperCaseName();
};

}  // namespace game
