#pragma once
// What the gameplay scene builder hands to the builders of the scene's other parts (the
// character and camera objects are added in GameplayPlayerParts.cpp).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game {

class GameManager;

struct GameplaySceneRefs {
    engine::World& world;
    engine::Ref<GameManager> gameManager;
    // The first stair, placed in the scene; the character starts on it.
    engine::Ref<engine::GameObject> firstStair;
    // The volume tagged "Respawn" that recycles the stairs left behind.
    engine::Ref<engine::GameObject> respawnVolume;
    // Set by BuildGameplayPlayerParts: the main camera's object. The gameplay builder parents
    // the Respawn volume to it, so the volume climbs with the view and meets each stair once
    // it has dropped behind.
    engine::Ref<engine::GameObject> camera;
};

}  // namespace game
