#include "app/HeadlessRun.h"

#include <iostream>

#include "app/InputScript.h"
#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/StopSignal.h"

namespace app {

int RunHeadless(engine::World& world, const AppOptions& options, RunSummary& summary) {
    constexpr float STEP = 1.0f / 60.0f;
    const glm::ivec2 window{options.windowWidth, options.windowHeight};
    // Nothing reads the picture of a headless run but its sky (a screenshot) and the widgets'
    // places, which come from the layout, not from drawing.
    engine::HeadlessHooks hooks(window, engine::HeadlessDrawing::SetupOnly);
    engine::ScriptedPointer script(&hooks);
    QueueHeadless(options.inputEvents, window, script);
    world.SetHooks(&script);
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
            // The run goes on in the scene it was in, but does not end as a success.
            engine::LogError("scene", world.Scenes().LastError());
            status = 1;
        }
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
