// The house ads drawn for real on the offscreen driver over the gameplay scene: the banner strip
// along the bottom and the video covering the whole screen, on two phone sizes. With
// STAIRHOP_AD_SHOTS=DIR set, the frames are also written there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ads/AdManager.h"
#include "ads/LocalAdNetwork.h"
#include "ads/LocalAdNetworkView.h"
#include "engine/platform/Png.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "support/GameplaySceneFixture.h"
#include "support/OffscreenGl.h"

namespace {

using render_gl_test::Frame;
using render_gl_test::Near;
using render_gl_test::Rgb;

constexpr Rgb VIDEO_SKY_TOP{0x3F, 0x8E, 0xE8};
constexpr Rgb BANNER_BOTTOM{0x1A, 0x26, 0x48};
constexpr Rgb GOLD{0xFF, 0xC5, 0x3D};

class HouseAdLook : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        gl = std::make_unique<render_gl_test::OffscreenGl>(GetParam());
        if (!gl->Ok()) {
            GTEST_SKIP() << "no GL context on the offscreen driver: " << gl->Error();
        }
    }

    Frame Render(testing_support::GameplayScene& scene, const char* name) {
        engine::RenderWorld::RenderFrame(scene.world.World(), gl->Backend());
        Frame frame = gl->Read();
        if (const char* dir = std::getenv("STAIRHOP_AD_SHOTS")) {
            const std::string path = std::string(dir) + "/ads-" + name + "-" +
                                     std::to_string(frame.width) + "x" +
                                     std::to_string(frame.height) + ".png";
            EXPECT_TRUE(engine::WritePng(path, frame.rgba, frame.width, frame.height).ok) << path;
        }
        return frame;
    }

    std::unique_ptr<render_gl_test::OffscreenGl> gl;
};

TEST_P(HouseAdLook, TheBannerLiesAlongTheBottomAndTheVideoCoversTheWholeScreen) {
    const glm::ivec2 size = GetParam();
    testing_support::GameplayScene scene;
    scene.world->Install<engine::AdSdk>(std::make_unique<game::LocalAdNetwork>());
    scene.world->Service<engine::RenderWorld>().SetScreenSize(size);
    scene.Start();
    scene.world.Step(200);  // the banner has loaded (2 s) and the rewarded video too (3 s)

    const float scale = engine::Canvas::ScaleFor(size);
    const int bannerPixels = static_cast<int>(game::LocalAdNetworkView::BANNER_HEIGHT * scale);
    const Frame banner = Render(scene, "banner");
    EXPECT_TRUE(Near(banner.At(3, size.y - 3), BANNER_BOTTOM, 8)) << "the strip at the bottom";
    EXPECT_FALSE(Near(banner.At(3, size.y - bannerPixels - 12), BANNER_BOTTOM, 40))
        << "the game above it";

    game::AdManager& ads = *game::AdManager::Instance;
    ASSERT_TRUE(ads.IsRewardedVideoAdReady());
    scene.Manager().SetGameState(game::GameState::GameOver);
    ads.ShowRewardedVideoAd();
    scene.world.Step(12 + 4 * 60);  // its delay, then four seconds of the video
    const Frame video = Render(scene, "video");
    EXPECT_TRUE(Near(video.At(2, 2), VIDEO_SKY_TOP, 6)) << "the video's sky, not the game's";
    EXPECT_TRUE(Near(video.At(3, size.y - 3), GOLD, 8)) << "the progress bar under the banner";
    EXPECT_FALSE(Near(video.At(size.x - 3, size.y - 3), GOLD, 8)) << "four seconds of ten";

    scene.world.Step(static_cast<int>(6.3f * 60));  // past its end: the end card
    const Frame endCard = Render(scene, "endcard");
    EXPECT_TRUE(Near(endCard.At(size.x - 3, size.y - 3), GOLD, 8)) << "the bar is full";
    scene.world.Step(2 * 60);
    EXPECT_FALSE(Near(Render(scene, "after").At(2, 2), VIDEO_SKY_TOP, 6)) << "and it has gone";
}

std::string SizeName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Phones, HouseAdLook,
                         ::testing::Values(glm::ivec2(720, 1280), glm::ivec2(1080, 2400)),
                         SizeName);

}  // namespace
