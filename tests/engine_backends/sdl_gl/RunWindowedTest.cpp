// The windowed run from start to end on the offscreen driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/backends/sdl_gl/RunWindowed.h"
#include "engine/backends/sdl_gl/WindowFrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngTexture.h"
#include "engine/render/Texture.h"
#include "support/OffscreenGl.h"
#include "support/ScopedEnv.h"
#include "support/TestMeshes.h"
#include "support/TestWorld.h"

namespace render_gl_test {
namespace {

// Runs the engine's windowed loop from start to end on SDL's offscreen video and dummy audio
// drivers. The fixture sets those drivers before it opens a GL context, then registers two scenes,
// a plain one and one whose player looks away from the window. A test fills in the window options
// and either lets RunWindowed do the whole loop or starts a WindowedRun and steps it by hand. It
// then reads the result from the exit status, the world's clock, the log, the saved picture or the
// counters the player component kept.
constexpr const char* SCENE = "RenderGlTestScene";

// The camera stands four units in front of the cube at the origin, so the cube covers the middle
// pixel that the screenshot test reads.
void BuildTestScene(engine::World& world) {
    engine::GameObject& eye = world.CreateObject("Camera");
    eye.transform().SetPosition({0, 0, -4});
    eye.AddComponent<engine::Camera>();
    world.CreateObject("Light").AddComponent<engine::Light>();
    auto material = std::make_shared<engine::Material>();
    material->color = {1, 0, 0, 1};
    world.CreateObject("Cube").AddComponent<engine::MeshRenderer>(MakeCube(), material);
}

// Counts what runs while the game's clock is paused, and looks away from the window in its
// second frame; an SDL timer brings the window back and clicks a little later, as a player
// would, while the loop is holding. With `holdOnReturn` it plays a run under way; without,
// a menu.
class LooksAway : public engine::ComponentT<LooksAway> {
public:
    // Static because the scene builder creates the component itself, which leaves a test no
    // instance to configure beforehand. Start reads it, so it has to be set before the run begins.
    static inline bool holdOnReturn = true;
    int updates = 0;
    int updatesWhilePaused = 0;
    int ticksWhilePaused = 0;
    int pointerPresses = 0;
    uint64_t lastFrame = 0;
    // Stays true once set. A jump from frame 2 to frame 4 sets it; a lastFrame of 0 means no
    // update has been seen yet, so the first one is not judged.
    bool steppedOverTheFrames = false;

    void Start() override {
        engine::Input::Current().SetHoldOnReturn(holdOnReturn);
        // Routines are resumed apart from Update, so they get a paused count of their own.
        StartRoutine(Ticking());
    }
    void Update() override {
        ++updates;
        updatesWhilePaused += engine::Time::IsPaused() ? 1 : 0;
        pointerPresses += engine::Input::GetPointerDown() ? 1 : 0;
        const uint64_t frame = engine::Time::FrameCount();
        steppedOverTheFrames |= lastFrame != 0 && frame != lastFrame + 1;
        lastFrame = frame;
        if (frame == 2) {
            Push(SDL_WINDOWEVENT_FOCUS_LOST);
            // Update cannot bring the window back itself, since it is not expected to run while
            // the loop holds. The timer fires about 150 ms later whatever the loop is doing.
            SDL_AddTimer(150, ComeBackAndClick, nullptr);
        }
    }

private:
    engine::Routine Ticking() {
        for (;;) {
            co_await engine::NextFrame();
            ticksWhilePaused += engine::Time::IsPaused() ? 1 : 0;
        }
    }
    static void Push(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        // SDL copies the event into its queue, so a local one is enough.
        SDL_PushEvent(&event);
    }
    // SDL calls this on its timer thread, so it touches no member and only pushes events, which
    // SDL allows from other threads. Focus comes back before the click, so the loop meets the two
    // in that order.
    static Uint32 ComeBackAndClick(Uint32, void*) {
        Push(SDL_WINDOWEVENT_FOCUS_GAINED);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event click{};
            click.type = type;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = 40;
            click.button.y = 80;
            SDL_PushEvent(&click);
        }
        // Zero tells SDL not to repeat the timer.
        return 0;
    }
};

constexpr const char* LOOKING_AWAY_SCENE = "RenderGlTestLookingAway";

class RunWindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterScenes(*world);
        // Skipped, not failed, on a machine with no GL at all.
        OffscreenGl probe({64, 64});
        if (!probe.Ok()) {
            GTEST_SKIP() << "no GL context on the offscreen driver: " << probe.Error();
        }
    }

    // Takes the world as an argument so that a test which makes its own worlds can register the
    // same scenes in them.
    static void RegisterScenes(engine::World& world) {
        world.Scenes().Register(SCENE, BuildTestScene);
        world.Scenes().Register(LOOKING_AWAY_SCENE, [](engine::World& w) {
            BuildTestScene(w);
            w.CreateObject("Player").AddComponent<LooksAway>();
        });
    }

    // A frame count of 0 sets no limit of its own, and an empty path asks for no picture.
    [[nodiscard]] engine::WindowOptions Options(int frames, std::string screenshot) const {
        engine::WindowOptions options;
        options.width = 90;
        options.height = 160;
        options.frames = frames;
        options.screenshotPath = std::move(screenshot);
        options.scene = SCENE;
        return options;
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
    // Row 80, column 45 of a picture 90 wide, four bytes a pixel: (7200 + 45) * 4 = 28980 is the
    // red byte, and the next one is green.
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

    engine::WindowRunTimes single;
    EXPECT_EQ(engine::RunWindowed(*world, Options(1, ""), &single), 0);
    EXPECT_GT(single.firstFrameSeconds, 0.0);
    EXPECT_LT(single.framesPerSecond, 0.0);  // no frame after the first to measure
}

// The browser's frame loop drives the run a turn at a time and may never wait.
TEST_F(RunWindowedTest, ARunSteppedByItsCallerRunsTheSameFramesAndEndsWhole) {
    // Starts at a value that is not success, so the 0 checked below must have been written by
    // Start.
    int status = -1;
    const std::unique_ptr<engine::WindowedRun> run =
        engine::WindowedRun::Start(*world, Options(4, ""), status);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(status, 0);

    // Starts at 1 because the step that draws the last frame returns false and is not counted in
    // the loop: three true steps and one false make four turns.
    int turns = 1;
    while (run->Step(0.0)) {
        ++turns;
        // Keeps a run that never ends from hanging the test.
        ASSERT_LT(turns, 50);
    }

    EXPECT_EQ(turns, 4);
    EXPECT_EQ(world->Clock().frameCount, 4u);
    EXPECT_EQ(run->Status(), 0);
    EXPECT_FALSE(run->Step(0.0));  // over: no fifth frame
    EXPECT_EQ(world->Clock().frameCount, 4u);
    EXPECT_GT(run->Times().firstFrameSeconds, 0.0);
    EXPECT_GT(run->Times().framesPerSecond, 0.0);
}

TEST_F(RunWindowedTest, AHiddenWindowHoldsASteppedRunUntilItIsShownAgain) {
    int status = -1;
    const std::unique_ptr<engine::WindowedRun> run =
        engine::WindowedRun::Start(*world, Options(0, ""), status);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->Step(0.0));
    ASSERT_TRUE(run->Step(0.0));
    const uint64_t before = world->Clock().frameCount;
    auto windowEvent = [&run](SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        event.window.windowID = SDL_GetWindowID(run->Window().Handle());
        // Handed straight to the hooks rather than queued, so the hold is in place before the next
        // step.
        run->Hooks().Handle(event);
    };

    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    for (int turn = 0; turn < 5; ++turn) {
        // A held step still returns true: the run is waiting, not over, and only the frame count
        // stands still.
        EXPECT_TRUE(run->Step(0.0));
    }
    EXPECT_EQ(world->Clock().frameCount, before);
    // Back: this scene holds nothing of its own, so the frames come again.
    windowEvent(SDL_WINDOWEVENT_SHOWN);
    for (int turn = 0; turn < 5; ++turn) {
        EXPECT_TRUE(run->Step(0.0));
    }
    EXPECT_FALSE(run->Hooks().Holding());
    EXPECT_GT(world->Clock().frameCount, before);
}

TEST_F(RunWindowedTest, AFixedStepAdvancesTheGameByOnePeriodAFrameHoweverFastItRuns) {
    engine::WindowOptions options = Options(6, "");
    options.uncapped = true;
    options.fixedStep = true;

    EXPECT_EQ(engine::RunWindowed(*world, options), 0);

    // At a target rate of 60, six frames would make 0.1 s of game time, though uncapped frames may
    // take far less real time.
    EXPECT_NEAR(world->Clock().gameTime, 6.0 / world->Clock().targetFrameRate, 1e-6);
}

TEST_F(RunWindowedTest, WithoutAFrameCountTheOffscreenDriverStopsByItself) {
    EXPECT_EQ(engine::RunWindowed(*world, Options(0, "")), 0);
    EXPECT_EQ(world->Clock().frameCount, static_cast<uint64_t>(engine::OFFSCREEN_DEFAULT_FRAMES));
}

TEST_F(RunWindowedTest, FailsWithOneMessageWhenTheSceneOrTheScreenshotCannotBeHad) {
    engine::WindowOptions unknown = Options(2, "");
    unknown.scene = "NoSuchScene";
    EXPECT_EQ(engine::RunWindowed(*world, unknown), 1);
    EXPECT_EQ(world->Clock().frameCount, 0u);

    // Captured only from here, so errors logged by the unknown scene above do not count toward the
    // one expected.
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
    // An empty folder, so that no Wayland socket is found under the default name either.
    const engine::testing::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
    engine::LogCapture log;

    // Status 2 sets this refusal apart from the 1 of a scene or screenshot that cannot be had.
    EXPECT_EQ(engine::RunWindowed(*world, Options(2, "")), 2);

    EXPECT_EQ(world->Clock().frameCount, 0u);
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(engine::LogLevel::Error).front().message.find("--headless"),
              std::string::npos);
}

TEST_F(RunWindowedTest, NothingRunsWhileThePlayerLooksAwayAndTheGameGoesOnAtAClick) {
    // SDL_AddTimer needs this subsystem. SDL counts its users, so the matching quit at the end
    // releases only this test's hold on it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    struct Case {
        const char* what;
        bool holdOnReturn;
        // A run goes on at the click after a count-down and keeps the click; a menu goes on
        // when the window is back and the click is the game's.
        int pointerPresses;
    };
    for (const Case c : {Case{"a run under way", true, 0}, Case{"a menu", false, 1}}) {
        SCOPED_TRACE(c.what);
        // A world of its own for each: the scene and its input start afresh.
        testing_support::TestWorld run;
        RegisterScenes(*run);
        LooksAway::holdOnReturn = c.holdOnReturn;
        engine::WindowOptions options = Options(12, "");
        options.scene = LOOKING_AWAY_SCENE;

        EXPECT_EQ(engine::RunWindowed(*run, options), 0);
        engine::GameObject* found = run->Find("Player");
        ASSERT_NE(found, nullptr);
        const LooksAway* player = found->GetComponent<LooksAway>();
        ASSERT_NE(player, nullptr);

        // Held time adds no frames: the player looks away in frame 2 and the other ten still
        // follow, with one update for each of the twelve.
        EXPECT_EQ(run->Clock().frameCount, 12u);
        EXPECT_EQ(player->updates, 12);
        EXPECT_EQ(player->updatesWhilePaused, 0);
        EXPECT_EQ(player->ticksWhilePaused, 0);
        EXPECT_FALSE(player->steppedOverTheFrames);
        EXPECT_EQ(player->pointerPresses, c.pointerPresses);
        EXPECT_FALSE(run->Clock().paused);
    }
    // The static outlives this test, so the default is put back for whatever runs next.
    LooksAway::holdOnReturn = true;
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
}  // namespace render_gl_test
