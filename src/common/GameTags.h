#pragma once
// The tags the game's objects carry and the order its controllers run in, each named once.
//
// Tags: the scene builders set them and the contact handlers compare them.
// Execution orders (lower first, see engine::Component): the stored-progress and sound
// services wake and update before the scene's controllers, the camera follows after the
// character has moved, and GameManager comes last so that it sees the frame's outcome.
namespace game {

namespace tags {
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* FINISH = "Finish";  // obstacles
inline constexpr const char* BONUS_SCORE = "BonusScore";
inline constexpr const char* RESPAWN = "Respawn";  // the volume that recycles old stairs
}  // namespace tags

namespace execution_order {
inline constexpr int SERVICES = -100;
inline constexpr int CAMERA = 10;
inline constexpr int GAME_MANAGER = 100;
}  // namespace execution_order

}  // namespace game
