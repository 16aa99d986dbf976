#pragma once
// The services of the program's World, set up in one place from its command line; tests set
// up theirs in tests/support/TestWorld.h.
#include <cstdint>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace app {

// The scenes the program can start in and go to: the game's and the gallery.
void RegisterScenes(engine::SceneManager& scenes);

// The data folder (already locked) and its preference store, read now; the random source on
// `seed`; the ad network --ads names; --autostart.
void SetUpServices(engine::World& world, const AppOptions& options, const std::string& dataFolder,
                   uint32_t seed);

}  // namespace app
