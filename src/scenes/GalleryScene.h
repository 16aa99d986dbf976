#pragma once
// "Gallery": every piece of the game's procedural art on one screen, for looking at it.
//
// Rows float over the water the way the staircase does, seen from above and in front as the
// game's camera sees them: from the bottom of the screen up, the burst effects (playing on a
// loop), the obstacles, the pickups, the character bodies, and every stair look with its
// character standing on it. Pieces turn slowly so their shapes read; each row and piece has a
// label. Objects are named after their pieces ("Body Cubey", "Stair Wood", "Coin Burst", ...)
// under one root per row ("Row Bursts", "Row Obstacles", "Row Pickups", "Row Characters",
// "Row Stairs").
namespace engine {
class SceneManager;
}

namespace game {

void RegisterGalleryScene(engine::SceneManager& scenes);

}  // namespace game
