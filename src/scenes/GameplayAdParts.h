#pragma once
// The advertising objects of the gameplay scene: AdManager with its two network adapters and
// the house-ad network's screen, on one object that is kept for the program run.
namespace engine {
class World;
}

namespace game {

void BuildGameplayAdParts(engine::World& world);

}  // namespace game
