// The windowed frame hooks on the offscreen driver: SDL events into input, pausing on focus
// loss, and the final screenshot.
#include <signal.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/backends/headless/RecordingAudioBackend.h"
#include "engine/backends/sdl_gl/WindowFrameHooks.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/PngTexture.h"
#include "engine/render/Texture.h"
#include "support/GlSceneFixture.h"
#include "support/TestMeshes.h"

namespace render_gl_test {
namespace {

using engine::AudioCallKind;
using engine::Input;
using engine::Key;

// Builds events with just the fields a test cares about; the rest is zero, the window id included.
SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

// Takes x and y as SDL reports them, in window units from the top left; the hooks turn y round.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Here x and y are fractions of the window from 0 to 1, with y from the top, as SDL gives touches.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A held key sends further key-down events with repeat set, so repeat only has a meaning together
// with down.
SDL_Event KeyEvent(bool down, SDL_Keycode key, bool repeat = false, Uint16 modifiers = 0) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// Puts the windowed hooks on a real world and window, with a clock the test moves by hand and an
// audio backend that records calls. Tests feed events in two ways: Handle delivers one at once,
// while SDL_PushEvent leaves it in SDL's queue until a step, HoldFrame or PollWindowEvents reads
// it. The second way is for tests where it matters who takes an event and when.
class WindowHooks : public GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // the world and the window are used.
        if (IsSkipped()) {
            return;
        }
        // Events of the window's creation are not the test's.
        SDL_PumpEvents();
        // Pumping first brings waiting system events into the queue, so that the flush removes
        // them too.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        hooks = std::make_unique<engine::WindowFrameHooks>(*world, gl->Window(), gl->Backend());
        // The hooks read the member on each call, so adding to now moves the count-down on without
        // any real waiting.
        hooks->SetClock([this] { return now; });
        world->SetHooks(hooks.get());
        world->Service<engine::Audio>().SetBackend(audio);
    }
    // The world holds a bare pointer to the hooks. They belong to this class and are destroyed
    // before the base's members, so the world has to let go of them first.
    void TearDown() override { world->SetHooks(nullptr); }

    Input& input() { return world->Service<Input>(); }
    // The count-down's time passes; the next held turn ends it.
    void CountDownPasses() {
        now += engine::BackgroundPause::COUNT_DOWN_SECONDS;
        hooks->HoldFrame(0.0);
    }

    double now = 100.0;

    // Shared with the audio service, so a test can still read the recorded calls.
    std::shared_ptr<engine::RecordingAudioBackend> audio =
        std::make_shared<engine::RecordingAudioBackend>();
    std::unique_ptr<engine::WindowFrameHooks> hooks;
};

TEST_P(WindowHooks, LeftMouseButtonIsThePointerWithYFromTheBottom) {
    // The right button must not press the pointer, so the held check comes before any left press.
    hooks->Handle(MouseButton(true, 10, 20, SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input().PointerHeld());

    hooks->Handle(MouseButton(true, 10, 20));
    EXPECT_TRUE(input().PointerDown());
    EXPECT_EQ(input().Position(), glm::vec2(10, SCREEN.y - 20));

    // The release carries its own position, and the pointer moves there: 40 from the top is
    // SCREEN.y - 40 from the bottom.
    hooks->Handle(MouseButton(false, 30, 40));
    EXPECT_TRUE(input().PointerUp());
    EXPECT_FALSE(input().PointerHeld());
    EXPECT_EQ(input().Position(), glm::vec2(30, SCREEN.y - 40));
}

TEST_P(WindowHooks, FirstFingerDownIsThePointerAndOthersAreIgnored) {
    hooks->Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    hooks->Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    EXPECT_TRUE(input().PointerHeld());
    // A touch a quarter of the way down is three quarters of the way up.
    EXPECT_EQ(input().Position(), glm::vec2(SCREEN.x * 0.5f, SCREEN.y * 0.75f));

    // The ignored finger's release must not end the first finger's hold; the id decides, not the
    // kind of event.
    hooks->Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_TRUE(input().PointerHeld());
    hooks->Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    EXPECT_EQ(input().Position(), glm::vec2(SCREEN.x * 0.25f, SCREEN.y * 0.5f));
    hooks->Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    EXPECT_FALSE(input().PointerHeld());

    // Once it is up, the next finger down takes over.
    hooks->Handle(Finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f));
    EXPECT_TRUE(input().PointerHeld());
    // x 0 and y 1 are the window's bottom left, the pointer's origin.
    EXPECT_EQ(input().Position(), glm::vec2(0, 0));
}

TEST_P(WindowHooks, KeysPressAndReleaseAndRepeatsAreNotNewPresses) {
    hooks->Handle(KeyEvent(true, SDLK_LEFT));
    EXPECT_TRUE(input().KeyPressed(Key::Left));
    // Starting a frame clears the press but keeps the hold, so the check after the repeat can tell
    // a new press from a key that is merely down.
    input().BeginFrame();
    hooks->Handle(KeyEvent(true, SDLK_LEFT, true));
    EXPECT_FALSE(input().KeyPressed(Key::Left));
    EXPECT_TRUE(input().KeyHeld(Key::Left));
    hooks->Handle(KeyEvent(false, SDLK_LEFT));
    EXPECT_FALSE(input().KeyHeld(Key::Left));

    // Alt+Enter switches fullscreen; it is not the game's Enter.
    hooks->Handle(KeyEvent(true, SDLK_RETURN, false, KMOD_LALT));
    EXPECT_FALSE(input().KeyHeld(Key::Enter));
}

TEST_P(WindowHooks, LosingFocusPausesTimeAndSoundLetsGoAndSavesUntilTheWindowIsBack) {
    // Asks for the game to stay held after the window is back, until the player goes on.
    input().SetHoldOnReturn(true);
    // Leaves a change unsaved, so that clean prefs after the focus loss show that they were
    // written.
    testing_support::CurrentPrefs().SetInt("coins", 3);
    hooks->Handle(MouseButton(true, 10, 20));
    // Takes the press into a new frame, still held. The PointerUp expected below can then come
    // only from the focus loss, as no release event is sent.
    input().BeginFrame();

    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(world->Clock().paused);
    EXPECT_EQ(audio->Calls(AudioCallKind::PauseAll).size(), 1u);
    EXPECT_TRUE(input().PointerUp());
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty());

    // Minimized while away: coming back needs both the focus and the restore.
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Focus is back but the window is still minimized, so one of the two reasons to be away
    // remains.
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(world->Clock().paused);
    EXPECT_TRUE(audio->Calls(AudioCallKind::ResumeAll).empty());
    const double before = world->Clock().gameTime;
    // A step is run on purpose: while the clock is paused it must not move game time.
    world.Step();
    EXPECT_EQ(world->Clock().gameTime, before);

    // Back, but the game holds until the player says so.
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(hooks->Away());
    EXPECT_TRUE(hooks->Holding());
    EXPECT_TRUE(world->Clock().paused);
    EXPECT_TRUE(audio->Calls(AudioCallKind::ResumeAll).empty());

    // Going on counts down first, the world still held.
    hooks->Handle(KeyEvent(true, SDLK_SPACE));
    EXPECT_TRUE(hooks->CountingDown());
    EXPECT_TRUE(hooks->Holding());
    EXPECT_TRUE(world->Clock().paused);
    EXPECT_TRUE(audio->Calls(AudioCallKind::ResumeAll).empty());

    CountDownPasses();
    EXPECT_FALSE(hooks->Holding());
    EXPECT_FALSE(world->Clock().paused);
    EXPECT_EQ(audio->Calls(AudioCallKind::ResumeAll).size(), 1u);
    // Losing focus and being minimized overlapped, yet the sounds were paused once and resumed
    // once.
    EXPECT_EQ(audio->Calls(AudioCallKind::PauseAll).size(), 1u);
}

TEST_P(WindowHooks, TheCountDownShowsThreeTwoOneOverTheHeldFrameAndTakesNoInput) {
    input().SetHoldOnReturn(true);
    world.Step();
    // Taken before the pause, to show later that the count-down ran without a single step.
    const uint64_t frames = world->Clock().frameCount;
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // This press goes on from the card and starts the count-down. Its release is queued below, as
    // it would be with a real mouse.
    hooks->Handle(MouseButton(true, 10, 20));
    ASSERT_TRUE(hooks->CountingDown());

    // The release of the press that went on, and a new press while the numbers run, wait in
    // SDL's queue; a redrawn number takes neither.
    SDL_Event release = MouseButton(false, 10, 20);
    SDL_Event press = MouseButton(true, 30, 40);
    SDL_PushEvent(&release);
    SDL_PushEvent(&press);
    // Three numbers share the count-down equally, so each shows for a third of it.
    const double each = engine::BackgroundPause::COUNT_DOWN_SECONDS / 3.0;
    // Each turn shows the frame; drawn again without showing, it can be read back.
    const auto numberShown = [&] {
        hooks->HoldFrame(0.0);
        hooks->DrawPausedFrame();
        return gl->Read();
    };
    const Frame three = numberShown();
    now += each;
    const Frame two = numberShown();
    now += each;
    // Two thirds have passed, so the last number is showing and the count-down must still be
    // running.
    hooks->HoldFrame(0.0);
    EXPECT_TRUE(hooks->CountingDown());
    EXPECT_EQ(world->Clock().frameCount, frames) << "nothing steps during the count-down";
    // With no buffer, peeking just counts. The down and up types are neighbours, so the range
    // covers the two mouse events, and both must still be waiting.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP), 2);
    // The numbers differ: a different picture for 3 and 2, drawn in the card's yellow.
    int changed = 0;
    int yellow = 0;
    for (int y = 0; y < three.height; ++y) {
        for (int x = 0; x < three.width; ++x) {
            const Rgb a = three.At(x, y);
            const Rgb b = two.At(x, y);
            // A pixel counts as changed if any channel differs between the two numbers. Yellow is
            // looked for in the first picture only.
            changed += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            yellow += (a.r > 200 && a.g > 150 && a.b < 120) ? 1 : 0;
        }
    }
    // Wanting more than 50 pixels asks for a drawn digit and not a few stray differences.
    EXPECT_GT(changed, 50);
    EXPECT_GT(yellow, 50);

    CountDownPasses();
    ASSERT_FALSE(hooks->Holding());
    // The first step reads the queue: the go-on release is the pause's, the new press the game's.
    world.Step();
    // Both queued events are read in this one step. If the release had reached the input as well,
    // PointerUp would be true; if the press had been swallowed, PointerDown would be false.
    EXPECT_TRUE(input().PointerDown());
    EXPECT_TRUE(input().PointerHeld());
    EXPECT_FALSE(input().PointerUp());
    EXPECT_EQ(input().Position(), glm::vec2(30, SCREEN.y - 40));
}

TEST_P(WindowHooks, GoingAwayDuringTheCountDownShowsTheCardAgainAndKeepsTheSoundsHeld) {
    input().SetHoldOnReturn(true);
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    hooks->Handle(KeyEvent(true, SDLK_SPACE));
    ASSERT_TRUE(hooks->CountingDown());
    // The key that went on is let go before leaving, so the later press of Space is a fresh one.
    hooks->Handle(KeyEvent(false, SDLK_SPACE));

    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(hooks->CountingDown());
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Moves the clock by a full count-down while the card is showing. A count-down that had merely
    // been stopped for the absence would end here and let the game go.
    CountDownPasses();
    EXPECT_TRUE(hooks->Holding()) << "the old count-down's time does not go on";
    EXPECT_FALSE(hooks->CountingDown());
    // The sounds were not resumed during the broken-off count-down, so leaving again needs no
    // second PauseAll.
    EXPECT_EQ(audio->Calls(AudioCallKind::PauseAll).size(), 1u);
    EXPECT_TRUE(audio->Calls(AudioCallKind::ResumeAll).empty());

    hooks->Handle(KeyEvent(true, SDLK_SPACE));
    CountDownPasses();
    EXPECT_FALSE(hooks->Holding());
    EXPECT_EQ(audio->Calls(AudioCallKind::ResumeAll).size(), 1u);
}

TEST_P(WindowHooks, OnAMenuTheWindowComingBackGoesOnAtOnceAndItsClickIsTheGames) {
    // The rest depends on the default: without a hold on return there is no card and no
    // count-down.
    ASSERT_FALSE(input().HoldOnReturn());
    // SDL itself would drop the click that comes with the focus.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
    world.Step();
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(hooks->Holding());
    const uint64_t frames = world->Clock().frameCount;

    // A click on the window gives it the focus and arrives right after.
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event press = MouseButton(true, 10, 20);
    SDL_Event release = MouseButton(false, 10, 20);
    SDL_PushEvent(&gained);
    SDL_PushEvent(&press);
    // Has to take the focus event and stop short of the click behind it. Were the click read here,
    // the pause would swallow it and the step below would see no press.
    hooks->HoldFrame(0.0);
    EXPECT_FALSE(hooks->Holding()) << "no card to go on from";
    EXPECT_FALSE(world->Clock().paused);
    EXPECT_EQ(audio->Calls(AudioCallKind::ResumeAll).size(), 1u);
    // Coming back does not step the world by itself; the next step does that.
    EXPECT_EQ(world->Clock().frameCount, frames);

    world.Step();
    EXPECT_TRUE(input().PointerDown()) << "the first press reaches the game as a press";
    // Pushed only now, so that press and release fall into different frames.
    SDL_PushEvent(&release);
    world.Step();
    EXPECT_TRUE(input().PointerUp());
}

// What goes on from the pause, and that the game never sees that press or its release.
struct GoOnCase {
    // Names the failing case in the trace.
    const char* name;
    SDL_Event press;
    SDL_Event release;
};

TEST_P(WindowHooks, ATapAClickOrSpaceGoesOnAndStaysThePausesOwn) {
    const GoOnCase cases[] = {
        {"click", MouseButton(true, 10, 20), MouseButton(false, 10, 20)},
        {"tap", Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
        {"space", KeyEvent(true, SDLK_SPACE), KeyEvent(false, SDLK_SPACE)},
    };
    input().SetHoldOnReturn(true);
    for (const GoOnCase& c : cases) {
        SCOPED_TRACE(c.name);
        hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        // Pressed while still away: nothing goes on.
        hooks->Handle(c.press);
        // The press and release sent while away must leave nothing behind that would go on once
        // the focus is back.
        hooks->Handle(c.release);
        EXPECT_TRUE(hooks->Holding());
        hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        EXPECT_TRUE(hooks->Holding());
        // Other keys and the right button do not go on.
        hooks->Handle(KeyEvent(true, SDLK_LEFT));
        hooks->Handle(MouseButton(true, 10, 20, SDL_BUTTON_RIGHT));
        EXPECT_TRUE(hooks->Holding());

        // Clears presses and releases left from the focus loss, so that the checks below can blame
        // only the press that goes on and its release.
        input().BeginFrame();
        hooks->Handle(c.press);
        EXPECT_TRUE(hooks->CountingDown());
        CountDownPasses();
        EXPECT_FALSE(hooks->Holding());
        // The release comes after the hold has ended, when input reaches the game again. The hooks
        // have to remember that its press was the pause's and drop it too.
        hooks->Handle(c.release);
        EXPECT_FALSE(input().PointerDown());
        EXPECT_FALSE(input().PointerUp());
        EXPECT_FALSE(input().KeyPressed(engine::Key::Space));
        // Left was pressed on the card and never released, so it would still be held here if it
        // had got through.
        EXPECT_FALSE(input().KeyHeld(engine::Key::Left));

        // The next press is the game's again.
        hooks->Handle(c.press);
        // A click or a tap shows as the pointer and Space as a key, so either one will do.
        EXPECT_TRUE(input().PointerDown() || input().KeyPressed(engine::Key::Space));
        // Lets go again, so that the next case starts with nothing held.
        hooks->Handle(c.release);
    }
}

TEST_P(WindowHooks, TheWindowEventsWaitingBeforeAStepAreTakenAndInputIsLeftForThePoll) {
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event press = KeyEvent(true, SDLK_LEFT);
    // The key goes in ahead of the focus loss, so the poll has to find the window event behind it
    // without taking the key or stopping there.
    SDL_PushEvent(&press);
    SDL_PushEvent(&lost);

    hooks->PollWindowEvents();

    EXPECT_TRUE(hooks->Holding());
    SDL_Event left{};
    // Peeking leaves the event in the queue; a result of 1 means the key press is still there for
    // the step's own poll.
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
    // SDL's queue belongs to the whole process, so the key is removed before the test ends.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_P(WindowHooks, WhileHeldTheLastFrameShowsThePausedCardAndNothingSteps) {
    input().SetHoldOnReturn(true);
    // A big red cube fills the middle of the picture, so a low red value there later means that
    // the card covers it.
    AddRenderer(MakeCube(), MakeMaterial({1, 0, 0, 1}, true), {0, 0, 0}, glm::vec3(3.0f));
    world.Step();
    const Frame before = RenderWorldFrame();
    const uint64_t frames = world->Clock().frameCount;
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

    hooks->HoldFrame(0.0);
    EXPECT_EQ(world->Clock().frameCount, frames);
    EXPECT_TRUE(hooks->Holding());
    // HoldFrame has already shown its picture, so the card is drawn once more to be read back.
    hooks->DrawPausedFrame();

    const Frame held = gl->Read();
    // The card's colour in the middle, over the cube; the corners are the frame, dimmed.
    const Rgb middle = held.At(SCREEN.x / 2, SCREEN.y / 2);
    EXPECT_LT(middle.r, 80) << middle;
    EXPECT_GT(middle.b, middle.r) << middle;
    const Rgb corner = held.At(1, 1);
    const Rgb cornerBefore = before.At(1, 1);
    // Darker than before but not black: the last frame still shows through around the card.
    EXPECT_LT(corner.r + corner.g + corner.b, cornerBefore.r + cornerBefore.g + cornerBefore.b);
    EXPECT_GT(corner.r + corner.g + corner.b, 0);
    // Somewhere in the card, the white of the title.
    bool white = false;
    // Both loops end at the first near-white pixel, as one is enough.
    for (int y = 0; y < held.height && !white; ++y) {
        for (int x = 0; x < held.width && !white; ++x) {
            const Rgb c = held.At(x, y);
            white = c.r > 230 && c.g > 230 && c.b > 230;
        }
    }
    EXPECT_TRUE(white) << "no title drawn";
}

TEST_P(WindowHooks, AStopSignalWhileTheGameHoldsAsksToQuit) {
    input().SetHoldOnReturn(true);
    hooks->Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    hooks->HoldFrame(0.0);
    // Checked before the signal, so that the quit request below can only come from it.
    ASSERT_FALSE(hooks->QuitRequested());

    // Without the handler, SIGTERM would end the test process itself.
    engine::InstallStopSignals();
    raise(SIGTERM);
    // No step runs while the game holds, so the hold turn has to notice the signal, or the program
    // could not be stopped from the card.
    hooks->HoldFrame(0.0);
    engine::ClearStopSignal();
    // Puts the default action back, so a real SIGTERM ends the remaining tests as usual.
    signal(SIGTERM, SIG_DFL);
    EXPECT_TRUE(hooks->QuitRequested());
}

TEST_P(WindowHooks, TheGamesOwnPauseOutlastsGoingToTheBackground) {
    // Set by the game before the window goes away. The hooks have to remember it and not simply
    // unpause on return, even though no hold on return is asked for here.
    world->Clock().paused = true;
    SDL_Event away{};
    // Mobile systems report leaving as app events and not as window events; both lead to the same
    // away state.
    away.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;

    hooks->Handle(away);
    EXPECT_TRUE(hooks->Away());
    hooks->Handle(back);

    EXPECT_FALSE(hooks->Away());
    EXPECT_TRUE(world->Clock().paused);
}

TEST_P(WindowHooks, ClosingTheWindowAsksToQuitAndSavesTheFinalScreenshotOfThatFrame) {
    testing_support::TempFolder folder;
    const std::string path = engine::PathJoin(folder.Path(), "last.png");
    // Setting the path writes nothing yet. The ordinary step below must leave no file, as only the
    // last frame is saved.
    hooks->SetFinalScreenshot(path);
    world.Step();
    EXPECT_FALSE(engine::FileExists(path));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The step reads the quit event, still draws its frame and saves that one, so a single step is
    // enough for both.
    SDL_PushEvent(&quit);
    world.Step();

    EXPECT_TRUE(hooks->QuitRequested());
    EXPECT_TRUE(hooks->FinalScreenshotSaved());
    const auto bytes = engine::ReadFile(path);
    // The file has to be there before it is dereferenced, and decoded before its pixels are read.
    ASSERT_TRUE(bytes);
    engine::Texture picture;
    ASSERT_TRUE(engine::DecodePng(*bytes, picture));
    EXPECT_EQ(picture.width, SCREEN.x);
    EXPECT_EQ(picture.height, SCREEN.y);
    // The top row is the sky's top colour: rows were not turned upside down.
    EXPECT_TRUE(Near({picture.pixels[0], picture.pixels[1], picture.pixels[2]}, ToRgb(SKY_TOP)));
}

TEST_P(WindowHooks, AFinalScreenshotThatCannotBeWrittenIsReported) {
    hooks->SetFinalScreenshot("/nonexistent-folder/shot.png");
    // Makes the next step the last one without a quit event.
    hooks->MarkLastFrame();
    // Starts after the setup, so only what the step logs is counted.
    engine::LogCapture log;

    world.Step();

    EXPECT_FALSE(hooks->FinalScreenshotSaved());
    ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
    // The message has to name the path, so the user can see which file failed.
    EXPECT_NE(log.Lines().front().message.find("/nonexistent-folder/shot.png"), std::string::npos);
}

// Tests written with TEST_P run only once instantiated. The single value gives one run of each,
// with ApiName supplying the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Api, WindowHooks, ::testing::Values(false), ApiName);

}  // namespace
}  // namespace render_gl_test
