#include "scenes/GameplayAdParts.h"

#include "ads/AdManager.h"
#include "ads/AdmobController.h"
#include "ads/LocalAdNetworkView.h"
#include "ads/PlatformAdController.h"
#include "engine/core/World.h"

namespace game {

// AdManager keeps its object across scene loads, so the adapters it calls for the whole program
// run live on it too; a later load's copy of the object gives way with everything on it.
void BuildGameplayAdParts(engine::World& world) {
    engine::GameObject& object = world.CreateObject("AdManager");
    object.AddComponent<LocalAdNetworkView>();
    object.AddComponent<PlatformAdController>();
    object.AddComponent<AdmobController>();
    object.AddComponent<AdManager>();
}

}  // namespace game
