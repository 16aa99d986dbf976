// The windowed run from start to end on the offscreen driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/backends/sdl_gl/RunWindowed.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine_platform/ScopedEnv.h"
#include "render_gl/OffscreenGl.h"
#include "render_gl/TestMeshes.h"
#include "support/TestWorld.h"

namespace render_gl_test {
namespace {

// Drives engine::RunWindowed on SDL's offscreen driver and checks its return code, the world's
// frame count, the log and the saved picture. The fixture chooses the drivers, registers a small
// scene under this name and skips the test when no GL context can be made. Each test then passes
// options that name the scene, or a wrong one, and reads the outcome.
constexpr const char* SCENE = "RenderGlTestScene";

// The cube stays at the origin and the camera stands four units back, which puts red in the middle
// of the picture. The screenshot test reads that pixel.
void BuildTestScene(engine::World& world) {
    engine::GameObject& eye = world.CreateObject("Camera");
    eye.transform().SetPosition({0, 0, -4});
    eye.AddComponent<engine::Camera>();
    world.CreateObject("Light").AddComponent<engine::Light>();
    auto material = std::make_shared<engine::Material>();
    material->color = {1, 0, 0, 1};
    world.CreateObject("Cube").AddComponent<engine::MeshRenderer>(MakeCube(), material);
}

class RunWindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the probe, since SDL picks its driver when video starts. The last argument
        // replaces a value that is already there.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SetUp runs before each test, but the scene registry is static and outlives the fixture,
        // so the scene is registered once.
        if (!engine::SceneManager::IsRegistered(SCENE)) {
            engine::SceneManager::Register(SCENE, BuildTestScene);
        }
        // Skipped, not failed, on a machine with no GL at all.
        OffscreenGl probe({64, 64});
        if (!probe.Ok()) {
            GTEST_SKIP() << "no GL context on the offscreen driver: " << probe.Error();
        }
    }

    // A frame count of 0 leaves the length of the run to the driver's default.
    [[nodiscard]] engine::WindowOptions Options(int frames, std::string screenshot) const {
        return {.width = 90,
                .height = 160,
                .frames = frames,
                .screenshotPath = std::move(screenshot),
                .scene = SCENE};
    }

    testing_support::TestWorld world;
    testing_support::TempFolder folder;
};

TEST_F(RunWindowedTest, RunsTheFramesAskedForAndSavesTheLastAsAPicture) {
    const std::string path = engine::PathJoin(folder.Path(), "shot.png");

    EXPECT_EQ(engine::RunWindowed(*world, Options(3, path)), 0);

    EXPECT_EQ(world->Clock().frameCount, 3u);
    const auto bytes = engine::ReadFile(path);
    ASSERT_TRUE(bytes);
    engine::Texture picture;
    ASSERT_TRUE(engine::DecodePng(*bytes, picture));
    EXPECT_EQ(picture.width, 90);
    EXPECT_EQ(picture.height, 160);
    // Row 80, column 45 of a picture 90 wide, four bytes a pixel: (7200 + 45) * 4 = 28980. The
    // next byte is green.
    const std::size_t middle = (80 * 90 + 45) * 4;
    EXPECT_GT(picture.pixels[middle], 150);  // the red cube
    EXPECT_LT(picture.pixels[middle + 1], 30);
}

TEST_F(RunWindowedTest, MeasuresTheFirstFrameAndTheRateOfTheFramesAfterIt) {
    engine::WindowOptions options = Options(5, "");
    options.uncapped = true;
    options.startedAt = std::chrono::steady_clock::now();
    engine::WindowRunTimes times;

    EXPECT_EQ(engine::RunWindowed(*world, options, &times), 0);

    EXPECT_GT(times.firstFrameSeconds, 0.0);
    EXPECT_GT(times.framesPerSecond, 0.0);

    // A fresh struct, so figures from the five-frame run cannot pass for this one's.
    engine::WindowRunTimes single;
    EXPECT_EQ(engine::RunWindowed(*world, Options(1, ""), &single), 0);
    EXPECT_GT(single.firstFrameSeconds, 0.0);
    // A negative rate means that none was measured, so callers must check the sign before using
    // it.
    EXPECT_LT(single.framesPerSecond, 0.0);  // no frame after the first to measure
}

TEST_F(RunWindowedTest, WithoutAFrameCountTheOffscreenDriverStopsByItself) {
    EXPECT_EQ(engine::RunWindowed(*world, Options(0, "")), 0);
    EXPECT_EQ(world->Clock().frameCount, static_cast<uint64_t>(engine::OFFSCREEN_DEFAULT_FRAMES));
}

TEST_F(RunWindowedTest, FailsWithOneMessageWhenTheSceneOrTheScreenshotCannotBeHad) {
    engine::WindowOptions unknown = Options(2, "");
    unknown.scene = "NoSuchScene";
    EXPECT_EQ(engine::RunWindowed(*world, unknown), 1);
    // The unknown scene is refused before any frame runs.
    EXPECT_EQ(world->Clock().frameCount, 0u);

    // Capturing starts after the first failure, so the count below covers only the screenshot's
    // error.
    engine::LogCapture log;
    EXPECT_EQ(engine::RunWindowed(*world, Options(2, "/nonexistent-folder/shot.png")), 1);
    EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
}

TEST_F(RunWindowedTest, RefusesToRunUnseenWhenSdlFallsBackToOffscreenByItself) {
    // The offscreen driver in use though nobody asked for it, as when SDL falls back to it
    // because no display answers.
    const engine::testing::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const engine::testing::ScopedEnv display("DISPLAY", ":9999");
    const engine::testing::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // Without WAYLAND_DISPLAY a client still tries a default socket in this folder. Pointing it at
    // the test's own folder keeps a real desktop session from answering.
    const engine::testing::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
    engine::LogCapture log;

    // Code 2 sets this refusal apart from the 1 returned for a missing scene or an unwritable
    // screenshot.
    EXPECT_EQ(engine::RunWindowed(*world, Options(2, "")), 2);

    EXPECT_EQ(world->Clock().frameCount, 0u);
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(engine::LogLevel::Error).front().message.find("--headless"),
              std::string::npos);
}

}  // namespace
}  // namespace render_gl_test
