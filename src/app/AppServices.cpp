/*
 * Fills the engine's scene manager and World with what the program needs: the scenes by way of
 * their own register functions, the services from the options, the data folder and the seed.
 */
#include "app/AppServices.h"

#include <memory>

#include "ads/LocalAdNetwork.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "scenes/GalleryScene.h"
#include "scenes/Scenes.h"

namespace app {

void RegisterScenes(engine::SceneManager& scenes) {
    game::RegisterGameScenes(scenes);
    game::RegisterGalleryScene(scenes);
}

void SetUpServices(engine::World& world, const AppOptions& options, const std::string& dataFolder,
                   uint32_t seed) {
    world.Install<engine::DataFolder>(std::make_unique<engine::DataFolder>(dataFolder));
    world.Install<engine::PrefsStore>(engine::PrefsStore::Open(dataFolder));
    // options.seed is 0 both for --seed 0 and when none was given, so the seed to use comes as its
    // own argument.
    world.Install<engine::Random>(std::make_unique<engine::Random>(seed));
    world.Service<game::Autostart>().on = options.autostart;
    // Off: the World keeps the network that is never ready.
    if (options.ads == "local") {
        world.Install<engine::AdSdk>(std::make_unique<game::LocalAdNetwork>());
    }
}

}  // namespace app
