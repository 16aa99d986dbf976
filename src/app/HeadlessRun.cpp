#include "app/HeadlessRun.h"

#include <iostream>

#include "app/Autopilot.h"
#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace app {
namespace {

// The headless frame hooks with the autopilot's finger added to each frame's input.
class AutopilotHooks final : public engine::FrameHooks {
public:
    AutopilotHooks(engine::World& world, engine::FrameHooks& next) : world(world), next(next) {}

    void PollInput() override {
        next.PollInput();
        pilot.Feed(world, engine::Input::Current());
    }
    void Render() override { next.Render(); }
    void EndOfFrame() override { next.EndOfFrame(); }
    void BeforeSceneUnload() override { next.BeforeSceneUnload(); }

private:
    engine::World& world;
    engine::FrameHooks& next;
    Autopilot pilot;
};

}  // namespace

int RunHeadless(engine::World& world, const AppOptions& options, RunSummary& summary) {
    constexpr float STEP = 1.0f / 60.0f;
    engine::HeadlessHooks hooks;
    AutopilotHooks piloted(world, hooks);
    world.SetHooks(options.autoplay ? static_cast<engine::FrameHooks*>(&piloted) : &hooks);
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
    }
    summary.frames = static_cast<long>(world.Clock().frameCount);
    summary.simulatedSeconds = world.Clock().gameTime;
    world.SetHooks(nullptr);
    return status;
}

}  // namespace app
