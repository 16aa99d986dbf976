#pragma once
// "Gameplay": the game itself. The builder makes the scene's structure; its tuning values come
// from data/scenes/Gameplay.json.
//
// Objects by name (the keys of the data file):
//   the long-lived services of Services.h (score, coins, roster, sound)
//   "GameManager"                     the run's controller, with every template below
//   "FirstStair"                      the stair the character starts on
//   "StairTemplate"                   a stair: its mesh, a solid box volume and the five slot
//                                     anchors "Center", "MiddleLeft", "MiddleRight",
//                                     "ConnerLeft", "ConnerRight"
//   "ObstacleTemplate <shape>"        the obstacle shapes (tag "Finish")
//   "BonusScoreTemplate" (tag "BonusScore"), "CoinTemplate", "MagnetTemplate",
//   "MysteryBoxTemplate", "HeartTemplate"                        the pickups
//   "TextMeshTemplate", "FadingStairTemplate"                    the short-lived effects
//   "CoinExplodeTemplate", "MysteryBoxExplodeTemplate", "BonusScoreExplodeTemplate",
//   "HeartExplodeTemplate", "MagnetExplodeTemplate", "CubeExplodeTemplate"   the bursts
//   "Respawn"                         the volume that recycles the stairs left behind; it hangs
//                                     from the camera, five stairs behind the one in view
//   "Water"                           the sheet of water under the staircase (its waves from
//                                     WaterPlaneGenerator), hung from the camera
// and the character side made by BuildGameplayPlayerParts.
namespace engine {
class World;
}

namespace game {

void BuildGameplayScene(engine::World& world);

}  // namespace game
