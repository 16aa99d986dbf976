#pragma once
// The pickups a stair carries. Each stands on its origin (the stair's top face) and is about
// 0.6 to 0.8 units tall, facing -z; all but the bonus-score gem spin about y in play.
#include <vector>

#include "common/GameTypes.h"
#include "scenes/art/ArtPiece.h"

namespace game::art {

// Indexed by ItemType: the bonus-score gem, coin, magnet, mystery box, heart.
[[nodiscard]] const std::vector<ArtPiece>& Pickups();
[[nodiscard]] const ArtPiece& Pickup(ItemType type);

}  // namespace game::art
