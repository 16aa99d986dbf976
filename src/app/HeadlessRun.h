#pragma once
#include "app/AppOptions.h"
#include "app/Report.h"

namespace engine {
class World;
}

namespace app {

// Runs the chosen scene for options.frames frames at a fixed step of 1/60 s with the headless
// backends: nothing is drawn or heard, but bounds, state, sound calls and screenshots behave.
int RunHeadless(engine::World& world, const AppOptions& options, RunSummary& summary);

}  // namespace app
