#pragma once
// The obstacles: each stands on its origin, fits in a slot (under 0.9 units across) and reads
// as dangerous at a glance: steel points and red.
#include <vector>

#include "scenes/art/ArtPiece.h"

namespace game::art {

// Spike cluster, spiked block, saw blade.
[[nodiscard]] const std::vector<ArtPiece>& Obstacles();

}  // namespace game::art
