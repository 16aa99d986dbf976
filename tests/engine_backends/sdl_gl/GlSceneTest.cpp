// A small scene drawn through RenderWorld on the real GL backend, checked pixel by pixel.
#include <vector>

#include "engine/render/Overlay.h"
#include "support/GlSceneFixture.h"
#include "support/TestMeshes.h"

namespace render_gl_test {
namespace {

using engine::Color;
using engine::Vertex2D;

class RectOverlay final : public engine::Overlay {
public:
    std::vector<Vertex2D> triangles;
    void DrawOverlay(engine::RenderBackend& backend) override {
        backend.Draw2D(nullptr, triangles);
    }
};

using GlScene = GlSceneTest;

TEST_P(GlScene, DrawsSkyLitCubeBlendedQuadAndOverlayWhereTheyBelong) {
    // A red cube, and in front of its right half a half-transparent blue quad.
    AddRenderer(MakeCube(), MakeMaterial({1, 0, 0, 1}), {0, 0, 0});
    AddRenderer(MakeQuad(), MakeMaterial({0, 0, 1, 0.5f}, true), {0.5f, 0, -1}, {1.0f, 0.5f, 1.0f});
    RectOverlay overlay;
    overlay.triangles = Rect({10, 20}, {40, 50}, {0, 1, 0, 1});
    world->Service<engine::RenderWorld>().AddOverlay(overlay);

    const Frame frame = RenderWorldFrame();
    world->Service<engine::RenderWorld>().RemoveOverlay(overlay);

    ASSERT_EQ(frame.width, SCREEN.x);
    ASSERT_EQ(frame.height, SCREEN.y);
    EXPECT_TRUE(Near(frame.At(SCREEN.x - 2, 0), ToRgb(SKY_TOP)));
    EXPECT_TRUE(Near(frame.At(SCREEN.x - 2, SCREEN.y - 1), ToRgb(SKY_BOTTOM)));
    // Red * (ambient 0.2 + light 0.5 straight on).
    const Rgb litRed{179, 0, 0};
    EXPECT_TRUE(Near(frame.AtScreen(Screen({-0.25f, 0.1f, -0.5f})), litRed));
    EXPECT_TRUE(Near(frame.AtScreen(Screen({0.25f, 0.1f, -0.5f})), {89, 0, 128}));
    // Beside the cube the quad lies over the sky, which is the same all along a row.
    const glm::vec3 overSky = Screen({0.9f, 0, -1});
    const Rgb sky = frame.AtScreen({0, overSky.y, 0});
    const Rgb blended = frame.AtScreen(overSky);
    EXPECT_NEAR(blended.b, (sky.b + 255) / 2, 4) << blended;
    EXPECT_NEAR(blended.r, sky.r / 2, 4) << blended;
    // The overlay rectangle, counted from the top left.
    EXPECT_TRUE(Near(frame.At(11, 21), {0, 255, 0}));
    EXPECT_TRUE(Near(frame.At(39, 49), {0, 255, 0}));
    EXPECT_FALSE(Near(frame.At(41, 35), {0, 255, 0}));
    EXPECT_FALSE(Near(frame.At(25, 51), {0, 255, 0}));
}

TEST_P(GlScene, FollowsTheWindowSize) {
    SDL_SetWindowSize(gl->Window().Handle(), 80, 90);
    AddRenderer(MakeCube(), MakeMaterial({1, 0, 0, 1}), {0, 0, 0});

    const Frame frame = RenderWorldFrame();

    EXPECT_EQ(frame.width, 80);
    EXPECT_EQ(frame.height, 90);
    EXPECT_EQ(world->Service<engine::RenderWorld>().ScreenSize(), glm::ivec2(80, 90));
    EXPECT_TRUE(Near(frame.At(40, 45), {179, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Api, GlScene, ::testing::Values(false, true), ApiName);

}  // namespace
}  // namespace render_gl_test
