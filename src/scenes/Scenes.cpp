#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/GameplayScene.h"

namespace game {
namespace {

bool autostart = false;

}  // namespace

void RegisterGameScenes() {
    engine::SceneManager::Register("Gameplay", BuildGameplayScene);
}

void SetAutostart(bool on) {
    autostart = on;
}

bool AutostartEnabled() {
    return autostart;
}

}  // namespace game
