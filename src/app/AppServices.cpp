#include "app/AppServices.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"

namespace app {

void SetUpServices(engine::World& world, const AppOptions& /*options*/,
                   const std::string& dataFolder) {
    world.Install(std::make_unique<engine::DataFolder>(dataFolder));
    world.Install(engine::PrefsStore::Open(dataFolder));
}

}  // namespace app
