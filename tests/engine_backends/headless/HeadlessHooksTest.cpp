#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "support/RenderFixture.h"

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

TEST(HeadlessHooks, WithTheSetupOnlyEachFrameHasItsSkyAndSizeButNothingDrawn) {
    RenderWorldFixture f({300, 500}, engine::HeadlessDrawing::SetupOnly);
    engine::Camera& camera = f.AddCamera();
    camera.skyTop = {1.0f, 0.0f, 0.0f, 1.0f};
    camera.skyBottom = {0.0f, 0.0f, 1.0f, 1.0f};
    f.AddCube("Cube", {0.0f, 0.0f, 5.0f}, render_test::Colored({0, 1, 0, 1}));
    const engine::RecordedFrame& frame = f.Frame();
    EXPECT_TRUE(frame.items.empty());
    EXPECT_TRUE(frame.triangles2D.empty());
    EXPECT_EQ(frame.setup.projection, camera.ProjectionMatrix(0.6f));
    EXPECT_EQ(f.world->Service<engine::RenderWorld>().ScreenSize(), glm::ivec2(300, 500));
    EXPECT_EQ(f.hooks.Backend().FinishedFrames(), 1u);
    EXPECT_EQ(f.hooks.Backend().PresentedFrames(), 1u);
    // A screenshot still has the picture's size and the sky from top to bottom.
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(f.hooks.Backend().ReadPixels(rgba, width, height));
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 500);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[rgba.size() - 2], 255);

    // The same scene recorded in full draws the cube.
    RenderWorldFixture full({300, 500});
    full.AddCamera();
    full.AddCube("Cube", {0.0f, 0.0f, 5.0f}, render_test::Colored({0, 1, 0, 1}));
    EXPECT_EQ(full.Frame().items.size(), 1u);
}

}  // namespace
