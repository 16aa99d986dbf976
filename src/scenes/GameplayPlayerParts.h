#pragma once
// The gameplay scene's character side: the character roster (CharacterManager with its
// character templates), the sound service, the character itself (tag "Player", its body taken
// from the selected character, its trail and colliders) standing on the first stair, the
// camera with its light.
#include "scenes/GameplaySceneRefs.h"

namespace game {

// Called by the gameplay scene builder once the first stair is placed.
void BuildGameplayPlayerParts(GameplaySceneRefs& refs);

}  // namespace game
