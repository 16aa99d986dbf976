#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/CharacterScene.h"
#include "scenes/GameplayScene.h"
#include "scenes/Services.h"

namespace game {
namespace {

bool autostart = false;

}  // namespace

void RegisterGameScenes() {
    // Both can be the first scene of a run, so both place the services and read their values.
    engine::SceneManager::Register("Gameplay", BuildGameplayScene, {SERVICES_DATA});
    engine::SceneManager::Register("Character", BuildCharacterScene, {SERVICES_DATA});
}

void SetAutostart(bool on) {
    autostart = on;
}

bool AutostartEnabled() {
    return autostart;
}

}  // namespace game
