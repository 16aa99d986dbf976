// The capture of the lost moment through the real window path: OpenGL on the offscreen driver,
// written by the window's frame hooks before the frame is shown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl_gl/WindowFrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/render/PngTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "share/ShareManager.h"
#include "support/GlSceneFixture.h"
#include "support/LoseRun.h"
#include "support/TestMeshes.h"

namespace {

using render_gl_test::GlSceneTest;
using testing_support::LoseRun;
using VelmoroGames::ShareManager;

// Draws a red cube through a real window, triggers a loss and checks the captured frame twice,
// once as the picture kept in memory and once as decoded from the PNG file. SetUp connects the
// window's frame hooks to the world and adds the share manager and the component that loses on
// demand. The hooks are owned by the fixture while the world holds a plain pointer to them, so
// they have to be removed before the fixture is destroyed. The suite runs once for each value of
// its bool parameter.
class ShareCaptureGl : public GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        // A skip in the base SetUp returns from that function only. Without this check the lines
        // below would go on to use a world and window that may not have been made.
        if (IsSkipped()) {
            return;
        }
        hooks = std::make_unique<engine::WindowFrameHooks>(*world, gl->Window(), gl->Backend());
        world->SetHooks(hooks.get());
        world->CreateObject("ShareManager").AddComponent<ShareManager>();
        loser = &world->CreateObject("Player").AddComponent<LoseRun>();
    }
    // The fixture's own members are destroyed before those of its base, so the world would
    // otherwise be left with a pointer to freed hooks.
    void TearDown() override { world->SetHooks(nullptr); }

    std::unique_ptr<engine::WindowFrameHooks> hooks;
    LoseRun* loser = nullptr;
};

TEST_P(ShareCaptureGl, TheDrawnFrameIsWrittenAndReadBackTheRightWayUp) {
    AddRenderer(render_gl_test::MakeCube(),
                render_gl_test::MakeMaterial({0.9f, 0.1f, 0.1f, 1}, true), {0, 0, 0});
    world.Step();
    // The flag is read during the next step, so the loss and its capture belong to that second
    // frame.
    loser->now = true;
    world.Step();

    const ShareManager& share = *ShareManager::Instance;
    // The game-over screen's picture (from memory) and the file that is shared.
    const std::shared_ptr<engine::Texture> shown = share.LoadedScrenshot();
    ASSERT_TRUE(shown);
    // The file is written outside the frame, so it has to be finished before it is read.
    engine::ScreenCapture::FlushCurrent();
    const std::optional<std::string> bytes = engine::ReadFile(share.ScreenshotPath());
    ASSERT_TRUE(bytes) << share.ScreenshotPath();
    engine::Texture written;
    ASSERT_TRUE(engine::DecodePng(*bytes, written));
    for (const engine::Texture* picture : {shown.get(), &written}) {
        EXPECT_EQ(picture->width, render_gl_test::SCREEN.x);
        EXPECT_EQ(picture->height, render_gl_test::SCREEN.y);
        const auto pixel = [&](int x, int y) {
            // Four bytes per pixel, rows from the top: in a picture 100 wide, pixel (2, 1) starts
            // at (1 * 100 + 2) * 4 = 408.
            const size_t i = (size_t(y) * picture->width + x) * 4;
            return render_gl_test::Rgb{picture->pixels[i], picture->pixels[i + 1],
                                       picture->pixels[i + 2]};
        };
        // Sky at the top and bottom rows, the unlit red cube in the middle.
        EXPECT_TRUE(
            render_gl_test::Near(pixel(0, 0), render_gl_test::ToRgb(render_gl_test::SKY_TOP)));
        // Together with the check of the first row this catches a picture written upside down,
        // which the centre pixel cannot show.
        EXPECT_TRUE(render_gl_test::Near(pixel(0, picture->height - 1),
                                         render_gl_test::ToRgb(render_gl_test::SKY_BOTTOM)));
        EXPECT_TRUE(render_gl_test::Near(pixel(picture->width / 2, picture->height / 2),
                                         render_gl_test::ToRgb({0.9f, 0.1f, 0.1f, 1})));
    }
}

INSTANTIATE_TEST_SUITE_P(Api, ShareCaptureGl, ::testing::Values(false, true),
                         render_gl_test::ApiName);

}  // namespace
