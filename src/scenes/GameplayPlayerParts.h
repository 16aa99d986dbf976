#pragma once
// The gameplay scene's character side: the character itself (tag "Player", its body taken from
// the selected character of the roster, its trail and colliders) standing on the first stair,
// the camera with its light.
// The roster and the sound service are placed with the other services (Services.h).
#include "scenes/GameplaySceneRefs.h"

namespace game {

// Called by the gameplay scene builder once the first stair is placed.
void BuildGameplayPlayerParts(GameplaySceneRefs& refs);

}  // namespace game
