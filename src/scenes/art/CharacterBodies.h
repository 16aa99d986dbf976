#pragma once
// The characters' bodies: one mesh (vertex coloured) and one material each, about one unit
// across and centred on the origin, so the forward tumble of a hop turns them in place. Faces
// look toward -z, where the camera is.
#include <vector>

#include "scenes/art/ArtPiece.h"

namespace game::art {

// In roster order, matching StairLooks(): Cubey, Blob, Penguin, Robot, Fox, Ghost, Alien.
[[nodiscard]] const std::vector<ArtPiece>& CharacterBodies();

}  // namespace game::art
