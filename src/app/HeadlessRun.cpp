#include "app/HeadlessRun.h"

#include <iostream>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/StopSignal.h"

namespace app {

int RunHeadless(engine::World& world, const AppOptions& options, RunSummary& summary) {
    constexpr float STEP = 1.0f / 60.0f;
    engine::HeadlessHooks hooks;
    world.SetHooks(&hooks);
    std::string error;
    if (!world.Scenes().LoadNow(options.scene, error)) {
        std::cerr << error << "\n";
        world.SetHooks(nullptr);
        return 1;
    }
    int status = 0;
    for (int i = 0; i < options.frames; ++i) {
        world.Step(STEP);
        if (world.Scenes().LoadFailed()) {
            std::cerr << world.Scenes().LastError() << "\n";
            status = 1;
            break;
        }
        engine::PrefsStore::Get().FlushIfDue(world.Clock().realTime);
        // The frame is whole; the caller saves and reports before exiting.
        if (engine::StopSignalReceived() != 0) {
            break;
        }
    }
    summary.frames = static_cast<long>(world.Clock().frameCount);
    summary.simulatedSeconds = world.Clock().gameTime;
    world.SetHooks(nullptr);
    return status;
}

}  // namespace app
