#pragma once
// A character roster as a scene builds it: a CharacterManager whose children are the
// characters, each carrying its CharacterInfo. `dress` gives a character what it is drawn with
// before its info is added; nothing of the roster is drawn otherwise.
//
//   world->BeginSceneBuild();
//   game::CharacterManager& roster = BuildRoster(*world, THREE_CHARACTERS);
//   world->EndSceneBuild();
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"

namespace testing_support {

struct RosterEntry {
    const char* name;
    int price;
    bool isFree;
};

// A free character first, then two for sale.
inline const std::vector<RosterEntry> THREE_CHARACTERS = {
    {"Cubey", 0, true}, {"Robot", 200, false}, {"Ghost", 500, false}};

using DressCharacter = std::function<void(engine::GameObject& character, std::size_t index)>;

inline game::CharacterManager& BuildRoster(engine::World& world,
                                           const std::vector<RosterEntry>& entries,
                                           const DressCharacter& dress = {}) {
    engine::GameObject& rosterObject = world.CreateObject("CharacterManager");
    auto& roster = rosterObject.AddComponent<game::CharacterManager>();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject& character =
            world.CreateObject(entries[i].name, &rosterObject.transform());
        character.SetActive(false);
        if (dress) {
            dress(character, i);
        }
        auto& info = character.AddComponent<game::CharacterInfo>();
        info.characterSequenceNumber = static_cast<int>(i);
        info.characterName = entries[i].name;
        info.characterPrice = entries[i].price;
        info.isFree = entries[i].isFree;
        roster.characters.emplace_back(character);
    }
    return roster;
}

}  // namespace testing_support
