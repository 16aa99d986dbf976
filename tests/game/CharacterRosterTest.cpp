// The game dresses the character and the stairs with the roster's selection.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/stairs/DrawnBounds.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "support/MiniGameplay.h"
#include "support/Roster.h"

namespace {

using game::CharacterManager;
using testing_support::MiniGameplay;
using testing_support::THREE_CHARACTERS;

// The caller must pass an index inside the roster: neither the index nor the component is checked
// before use.
const game::CharacterInfo& Info(const MiniGameplay& game, int index) {
    return *game.roster->characters[static_cast<std::size_t>(index)]
                ->GetComponent<game::CharacterInfo>();
}

TEST(CharacterRoster, AStoredIndexOutsideTheRosterIsClampedForTheGame) {
    struct Case {
        int stored;
        int used;
    };
    // With three characters the valid indices are 0 to 2, so 7 is clamped down to 2, -3 up to 0,
    // and 1 is used as it is.
    for (Case c : {Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        MiniGameplay game({.roster = THREE_CHARACTERS});
        // Stored before the first frame, so that the clothes put on in that frame come from this
        // selection.
        CharacterManager::SetSelectedIndex(c.stored);
        game.world.Step();
        EXPECT_EQ(game.roster->SelectedCharacterIndex(), c.used) << "stored " << c.stored;
        // Clamping happens on reading only. After the frame the store must still return 7 or -3,
        // not the clamped value.
        EXPECT_EQ(CharacterManager::SelectedIndex(), c.stored) << "the store is left alone";
        // The character wears the clamped selection's body and the stairs its look.
        const auto* body = game.player->gameObject().GetComponent<engine::MeshRenderer>();
        // The expected look is taken from the roster entry at the clamped index, so the test holds
        // whatever meshes the roster uses.
        const auto* chosen = game.roster->characters[static_cast<std::size_t>(c.used)]
                                 ->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(body->mesh, chosen->mesh) << "stored " << c.stored;
        EXPECT_EQ(body->material, chosen->material) << "stored " << c.stored;
        const auto* stair = game::DrawnRenderer(*game.firstStair);
        // The stair's mesh comes from the character's info, not from the mesh the character itself
        // wears.
        EXPECT_EQ(stair->mesh, Info(game, c.used).stairMesh);
    }
}

}  // namespace
