#pragma once
// The looks of a stair, one per character. Every look fills exactly the same box, so the path
// spacing, the landing test and the slots are the same whichever character is selected:
//   x from -2.5 to 2.5 (five slots one unit apart), y from -0.5 to 0 (the top face is the
//   stair's origin, where pickups and obstacles stand), z from -1 to 1.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "common/GameTypes.h"
#include "scenes/art/ArtPiece.h"

namespace game::art {

inline constexpr glm::vec3 STAIR_FOOTPRINT{5.0f, 0.5f, 2.0f};
// Centre of the footprint box in the stair's own space.
inline constexpr glm::vec3 STAIR_CENTER{0.0f, -0.25f, 0.0f};

// Where a slot's anchor goes in the stair's own space: on the top face, one unit apart.
[[nodiscard]] glm::vec3 StairSlotPosition(StairPosition slot);

// In roster order: entry i is the stair of CharacterBodies()[i]. Made on first use.
[[nodiscard]] const std::vector<ArtPiece>& StairLooks();

}  // namespace game::art
