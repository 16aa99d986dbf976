#pragma once
// The demo: what stairhop does when started where there is no display (a server, a container)
// without --headless or --screenshot. The autopilot plays about 20 seconds of the gameplay
// scene, rendered offscreen, with a progress line; a few frames and a contact sheet of them are
// written into the data folder, and their paths printed. --frames sets another length.
#include "app/AppOptions.h"
#include "app/Report.h"

namespace engine {
class World;
}

namespace app {

inline constexpr int DEMO_FRAMES = 1200;
inline constexpr int DEMO_PICTURES = 6;

// Runs the demo in `world`; returns the exit status (0 once the pictures are written).
int RunDemo(engine::World& world, const AppOptions& options, RunSummary& summary);

}  // namespace app
