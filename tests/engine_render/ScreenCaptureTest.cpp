/*
 * Checks screenshots from the request inside a component's Update to the PNG on disk. A request
 * made during a step captures that step's finished frame, and the file is then written off the
 * frame, so tests call Flush or destroy the world before they read it. Headless frames show only
 * the camera's sky, a red to blue gradient whose pixels are known in advance. The failure tests
 * aim at a path below a regular file and read the captured log to see how often an error is
 * reported.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/render/PngTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "support/RenderFixture.h"
#include "support/TempFolder.h"

namespace {

using render_test::RenderWorldFixture;

// Asks for a screenshot from its Update, as the game does when a run is lost.
class CaptureOnUpdate final : public engine::ComponentT<CaptureOnUpdate> {
public:
    // The next Update uses this path once and clears it, so setting it asks for exactly one
    // capture.
    std::string path;
    void Update() override {
        if (!path.empty()) {
            engine::ScreenCapture::CaptureScreenshot(path);
            path.clear();
        }
    }
};

struct CaptureFixture : RenderWorldFixture {
    // The drawable size becomes the picture's size, which is how tests recognise a capture.
    CaptureFixture() : RenderWorldFixture({90, 160}) {
        engine::Camera& camera = AddCamera();
        camera.skyTop = {1.0f, 0.0f, 0.0f, 1};
        camera.skyBottom = {0.0f, 0.0f, 1.0f, 1};
        requester = &world->CreateObject("Requester").AddComponent<CaptureOnUpdate>();
    }

    CaptureOnUpdate* requester = nullptr;
};

engine::Texture ReadPicture(const std::string& path) {
    engine::Texture picture;
    const std::optional<std::string> bytes = engine::ReadFile(path);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. If reading fails,
    // the caller gets a default texture and its own checks go on.
    EXPECT_TRUE(bytes) << path;
    if (bytes) {
        EXPECT_TRUE(engine::DecodePng(*bytes, picture));
    }
    return picture;
}

TEST(ScreenCapture, ABareNameIsWrittenToTheDataFolderAtTheEndOfTheFrame) {
    CaptureFixture f;
    // Frames without a request must not leave a file behind.
    f.Step(2);
    const std::string path = engine::PathJoin(f.world.DataFolder(), "screenshot.png");
    EXPECT_FALSE(engine::FileExists(path));
    f.requester->path = "screenshot.png";
    f.world.Step();
    // The file is written off the frame; Flush waits for it.
    f.world->Service<engine::ScreenCapture>().Flush();
    ASSERT_TRUE(engine::FileExists(path));
    const engine::Texture picture = ReadPicture(path);
    EXPECT_EQ(picture.width, 90);
    EXPECT_EQ(picture.height, 160);
    // Headless frames are the sky: red at the top row, blue at the bottom one.
    EXPECT_EQ(picture.pixels[0], 255);
    EXPECT_EQ(picture.pixels[2], 0);
    // Pixels are RGBA, so the last one starts 4 bytes before the end: size - 4 is its red and size
    // - 2 its blue.
    EXPECT_EQ(picture.pixels[picture.pixels.size() - 4], 0);
    EXPECT_EQ(picture.pixels[picture.pixels.size() - 2], 255);
    EXPECT_FALSE(f.world->Service<engine::ScreenCapture>().HasPending());
}

TEST(ScreenCapture, ALaterCaptureReplacesTheFile) {
    CaptureFixture f;
    f.requester->path = "screenshot.png";
    f.world.Step();
    f.hooks.Backend().SetDrawableSize({30, 40});
    f.requester->path = "screenshot.png";
    // Nothing waits between the two captures, so the writes must also finish in the order they
    // were asked for; the earlier one landing last would leave a picture 90 wide.
    f.world.Step();
    f.world->Service<engine::ScreenCapture>().Flush();
    EXPECT_EQ(ReadPicture(engine::PathJoin(f.world.DataFolder(), "screenshot.png")).width, 30);
}

TEST(ScreenCapture, AnUnwritablePathLogsOneErrorAndTheGameGoesOn) {
    CaptureFixture f;
    // A regular file where a folder should be: no one, not even root, can write below it.
    const std::string blocker = engine::PathJoin(f.world.DataFolder(), "not-a-folder");
    std::ofstream(blocker) << "x";
    const std::string path = engine::PathJoin(blocker, "shot.png");
    engine::LogCapture log;
    f.requester->path = path;
    f.world.Step();
    // A second step without a request shows that frames still finish after the failure and that
    // the error is not repeated.
    f.world.Step();
    f.world->Service<engine::ScreenCapture>().Flush();
    const std::vector<engine::LogLine> errors = log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].tag, "screenshot");
    EXPECT_NE(errors[0].message.find(path), std::string::npos) << errors[0].message;
    EXPECT_FALSE(engine::FileExists(path));
    EXPECT_EQ(f.hooks.Backend().FinishedFrames(), 2u);
}

TEST(ScreenCapture, CapturesThatKeepFailingAreToldOnceAndThenOnceAMinute) {
    CaptureFixture f;
    const std::string blocker = engine::PathJoin(f.world.DataFolder(), "not-a-folder");
    std::ofstream(blocker) << "x";
    engine::Clock::SetFake(engine::TicksFromCivil({2027, 1, 4, 12, 0, 0}), 0);
    engine::LogCapture log;
    // A game over every 10 s, each with its screenshot, for most of a minute.
    for (int i = 0; i < 5; ++i) {
        f.requester->path = engine::PathJoin(blocker, "shot.png");
        f.world.Step();
        // Waiting here makes the failure happen at this iteration's fake time, before the clock
        // moves on.
        f.world->Service<engine::ScreenCapture>().Flush();
        engine::Clock::AdvanceFake(10 * engine::TICKS_PER_SECOND);
    }
    // The failures came at 0, 10, 20, 30 and 40 s, and only the first was logged.
    EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    // The clock already stands at 50 s after the loop, so this brings it to 60, a full minute
    // after the logged error.
    engine::Clock::AdvanceFake(10 * engine::TICKS_PER_SECOND);
    f.requester->path = engine::PathJoin(blocker, "shot.png");
    f.world.Step();
    f.world->Service<engine::ScreenCapture>().Flush();
    const std::vector<engine::LogLine> errors = log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // The four are the silent failures at 10, 20, 30 and 40 s; the one reported now is not counted
    // among them.
    EXPECT_NE(errors[1].message.find("4 more like it"), std::string::npos) << errors[1].message;
    engine::Clock::ClearFake();
}

TEST(ScreenCapture, AFileStillBeingWrittenIsFinishedWhenTheWorldGoes) {
    // The folder is declared outside the inner block so that it outlives the world and the picture
    // can still be read.
    testing_support::TempFolder folder;
    const std::string path = folder.File("lost.png");
    {
        CaptureFixture f;
        f.requester->path = path;
        // There is no Flush here on purpose: destroying the world at the end of the block has to
        // complete the write.
        f.world.Step();
    }
    EXPECT_EQ(ReadPicture(path).width, 90);
}

TEST(ScreenCapture, SavingBeforeAnyFrameGivesAnError) {
    CaptureFixture f;
    std::string error;
    // A screenshot is taken from a rendered frame, and none exists until the first step below.
    EXPECT_FALSE(f.hooks.SaveScreenshot(engine::PathJoin(f.world.DataFolder(), "x.png"), error));
    EXPECT_FALSE(error.empty());
    f.world.Step();
    EXPECT_TRUE(f.hooks.SaveScreenshot(engine::PathJoin(f.world.DataFolder(), "x.png"), error))
        << error;
}

}  // namespace
