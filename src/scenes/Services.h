#pragma once
// The long-lived services, placed alike by the builder of every scene that can be the first one
// of a program run ("Gameplay", "Character"): the score and coin services, the daily reward,
// sharing, the character roster, the sound service and advertising (AdManager with its network
// adapters and the house-ad network's screen, on one object). The first copy of each keeps the role
// and survives scene loads; the copies a later scene brings give way to it, so a scene started on
// its own from the command line has its services too.
//
// Objects by name, whose values come from data/scenes/Services.json (SERVICES_DATA), shared by
// those scenes so that there is one roster and one starting balance:
//   "ScoreManager", "CoinManager", "DailyRewardManager", "ShareManager", "SoundManager",
//   "AdManager"
//   "CharacterManager"        the roster, with one inactive template per character as its
//                             children, "Character <body>" (Cubey, Blob, ...): the body (its
//                             MeshRenderer), the CharacterInfo (name, price and free flag from
//                             the data) and the character's stair look, shown as a small plinth
//                             "Pedestal" under the body wherever the character is on display
namespace engine {
class World;
}

namespace game {

struct GameClips;

// The shared data file of the services, without ".json".
inline constexpr const char* SERVICES_DATA = "Services";

void PlaceServices(engine::World& world);
// The sound manager's clips, made on the first call (from any thread; a second caller waits).
[[nodiscard]] const GameClips& SharedGameClips();

}  // namespace game
