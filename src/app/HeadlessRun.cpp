#include "app/HeadlessRun.h"

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

int RunHeadless(engine::World& world, const AppOptions& options, RunSummary& summary) {
    constexpr float STEP = 1.0f / 60.0f;
    engine::HeadlessHooks hooks;
    world.SetHooks(&hooks);
    if (const engine::Result loaded = world.Scenes().LoadNow(options.scene); !loaded) {
        engine::LogError("scene", loaded.Error());
        world.SetHooks(nullptr);
        return 1;
    }
    int status = 0;
    for (int i = 0; i < options.frames; ++i) {
        world.Step(STEP);
        if (world.Scenes().LoadFailed()) {
            engine::LogError("scene", world.Scenes().LastError());
            status = 1;
            break;
        }
    }
    summary.frames = static_cast<long>(world.Clock().frameCount);
    summary.simulatedSeconds = world.Clock().gameTime;
    world.SetHooks(nullptr);
    return status;
}

}  // namespace app
