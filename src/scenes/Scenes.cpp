#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/CharacterScene.h"
#include "scenes/GameplayScene.h"
#include "scenes/Services.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes) {
    // Both can be the first scene of a run, so both place the services and read their values.
    scenes.Register("Gameplay", BuildGameplayScene, {SERVICES_DATA});
    scenes.Register("Character", BuildCharacterScene, {SERVICES_DATA});
}

}  // namespace game
