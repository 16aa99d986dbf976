#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/input/Input.h"

namespace {

using render_test::RenderWorldFixture;

// Notes what the input and the backend show during Update.
class FrameProbe final : public engine::ComponentT<FrameProbe> {
public:
    engine::HeadlessRenderBackend* backend = nullptr;
    bool pointerDown = false;
    uint64_t finishedBefore = 0;
    void Update() override {
        pointerDown = engine::Input::GetPointerDown();
        finishedBefore = backend->FinishedFrames();
    }
};

TEST(HeadlessHooks, EachFrameBeginsTheInputThenRendersAndPresentsOnce) {
    RenderWorldFixture f;
    f.AddCamera();
    auto& probe = f.world->CreateObject("Probe").AddComponent<FrameProbe>();
    probe.backend = &f.hooks.Backend();
    f.Step(3);
    EXPECT_EQ(f.hooks.Backend().FinishedFrames(), 3u);
    EXPECT_EQ(f.hooks.Backend().PresentedFrames(), 3u);
    EXPECT_EQ(probe.finishedBefore, 2u);  // Update runs before the frame is drawn

    // A press left over from an earlier poll is no press in the next frame.
    f.world->Service<engine::Input>().PointerPress({5, 5});
    f.Step(1);
    EXPECT_FALSE(probe.pointerDown);
    EXPECT_TRUE(engine::Input::GetPointer());
}

TEST(HeadlessHooks, TheScreenSizeIsTheBackendsDrawableSize) {
    RenderWorldFixture f({300, 500});
    engine::Camera& camera = f.AddCamera();
    f.Step(1);
    EXPECT_NEAR(camera.Aspect(), 0.6f, 1e-6f);
    EXPECT_EQ(f.hooks.Backend().LastFrame().setup.projection, camera.ProjectionMatrix(0.6f));
}

}  // namespace
