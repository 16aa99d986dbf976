#pragma once
// The services of the program's World, set up in one place from its command line; tests set
// up theirs in tests/support/TestWorld.h.
#include <cstdint>
#include <string>

#include "app/AppOptions.h"

namespace engine {
class World;
}

namespace app {

// The data folder (already locked) and its preference store, read now; the random source on
// `seed`; the ad network --ads names.
void SetUpServices(engine::World& world, const AppOptions& options, const std::string& dataFolder,
                   uint32_t seed);

}  // namespace app
