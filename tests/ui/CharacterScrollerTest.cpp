// The character selection carousel, played through the real "Character" scene with a scripted
// pointer: dragging, snapping, scaling, spinning, the price and the buttons.
#include "ui/CharacterScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "support/CharacterScreenFixture.h"

namespace {

using testing_support::CharacterScreen;
using testing_support::FRAME;

// Leaves room for rounding in sums made over many frames. Where a test wants nothing to move at
// all, it compares positions exactly instead.
constexpr float EPSILON = 1e-4f;

float X(const engine::GameObject& copy) {
    return copy.transform().Position().x;
}

// Reads the renderer on the copy's own object. A plinth further down in the copy is not covered,
// so the unlock test collects the children's renderers too.
engine::Color BodyColor(const engine::GameObject& copy) {
    return copy.GetComponent<engine::MeshRenderer>()->GetMaterialInstance().color;
}

// An unset reference counts as hidden, and so does a button whose parent is inactive. Whether the
// button can be clicked is a separate matter, checked through interactable.
bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject().activeInHierarchy();
}

// Row positions of every copy, to compare before and after.
std::vector<float> RowX(const CharacterScreen& screen) {
    // The values are kept unrounded, so comparing two of these vectors with EXPECT_EQ fails on the
    // slightest movement of any copy.
    std::vector<float> xs;
    for (const auto& copy : screen.Scroller().listCharacter) {
        xs.push_back(X(*copy));
    }
    return xs;
}

TEST(CharacterScroller, LaysOutEveryRosterCharacterAroundTheSelectedOne) {
    CharacterScreen screen;
    // The selection has to be stored before Start, because the row is laid out around it when the
    // scene starts.
    CharacterScreen::SetSelected(2);
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    const auto& roster = game::CharacterManager::Instance->characters;
    // An ASSERT, since the loop below uses roster positions as indices into the copies.
    ASSERT_EQ(scroller.listCharacter.size(), roster.size());
    const float spacing = scroller.spaceBetweenCharacters;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::GameObject& copy = screen.Copy(i);
        EXPECT_TRUE(copy.activeInHierarchy());
        EXPECT_EQ(copy.GetComponent<game::CharacterInfo>()->characterSequenceNumber, int(i));
        // Places count from the selected character: with 2 selected, copy 0 stands at -2 spacings,
        // copy 2 at 0 and copy 3 at +1 spacing.
        EXPECT_NEAR(X(copy), spacing * (float(i) - 2.0f), EPSILON);
    }
    EXPECT_EQ(screen.Centred(), 2);
    EXPECT_NEAR(screen.Copy(2).transform().LocalScale().x, scroller.maxCharacterScale, EPSILON);
    EXPECT_NEAR(screen.Copy(2).transform().Position().z, scroller.movingAmount, EPSILON);
    // Straight after the layout a side character is held against a plain 1. After a drag and a
    // snap, the release test below holds it against minCharacterScale.
    EXPECT_NEAR(screen.Copy(1).transform().LocalScale().x, 1.0f, EPSILON);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST(CharacterScroller, AStoredIndexOutsideTheRosterCentresTheNearestEnd) {
    struct Case {
        int stored;
        int centred;
    };
    // 7 is the first index past the last character, 6, and -1 the first one below the row, so both
    // edges are met one step outside; 100 shows that the distance outside does not matter.
    for (const Case c : {Case{7, 6}, Case{100, 6}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        // Each case gets a screen of its own, as the stored index takes effect when the scene
        // starts.
        CharacterScreen screen;
        CharacterScreen::SetSelected(c.stored);
        screen.Start();
        EXPECT_EQ(screen.Centred(), c.centred);
        EXPECT_NEAR(X(screen.Copy(std::size_t(c.centred))), 0.0f, EPSILON);
    }
}

TEST(CharacterScroller, TravelBelowTheThresholdAddsUpAndMovesNothingUntilItPassesIt) {
    CharacterScreen screen;
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    // The pixel distances below are written for a threshold of 2. Should the scene's value change,
    // the test stops here and does not fail later for an unclear reason.
    ASSERT_FLOAT_EQ(scroller.thresholdX, 2.0f);
    const std::vector<float> before = RowX(screen);
    const glm::vec2 start = CharacterScreen::MIDDLE;
    // Pointer events are scripted ahead by frame number. No frame runs while the chain is built,
    // so each Next() gives the same number and the events fall on three frames in a row.
    screen.pointer.Press(screen.Next(), start)
        .Move(screen.Next() + 1, start + glm::vec2(1.0f, 0.0f))
        .Move(screen.Next() + 2, start + glm::vec2(1.5f, 0.0f));
    screen.world.Step(3);
    EXPECT_EQ(RowX(screen), before) << "1.5 pixels of travel move nothing";
    EXPECT_FALSE(scroller.isMoving);
    // A press alone does not stop the spin; the drag has to get past the threshold first.
    EXPECT_TRUE(scroller.isCurrentCharRotating);

    // Half a pixel more passes the threshold, measured from the press.
    screen.pointer.Move(screen.Next(), start + glm::vec2(2.0f, 0.0f));
    screen.world.Step();
    // This sample is just 0.5 pixels past the last one, so it counts only if the short samples
    // left the starting point at the press. The travel is then exactly 2.0, which shows that
    // reaching the threshold is enough.
    EXPECT_TRUE(scroller.isMoving);
    EXPECT_GT(X(screen.Copy(0)), before[0]);
    EXPECT_FALSE(scroller.isCurrentCharRotating) << "a drag stops the spin";
}

TEST(CharacterScroller, ATapNeitherMovesNorSnaps) {
    CharacterScreen screen;
    screen.Start();
    const std::vector<float> before = RowX(screen);
    // One pixel of travel stays under the threshold, so the release has no drag to finish.
    screen.pointer.Press(screen.Next(), CharacterScreen::MIDDLE)
        .Move(screen.Next() + 1, CharacterScreen::MIDDLE + glm::vec2(1.0f, 0.0f))
        .Release(screen.Next() + 2, CharacterScreen::MIDDLE + glm::vec2(1.0f, 0.0f));
    // Thirty frames would let a wrongly started snap run and be seen in the row. Its sound would
    // show as well, since a snap plays "tick" even when it returns to the same character.
    screen.world.Step(30);
    EXPECT_EQ(RowX(screen), before);
    EXPECT_EQ(screen.Plays("tick"), 0);
    EXPECT_TRUE(screen.Scroller().isCurrentCharRotating);
}

// How far the row moves for `pixels` of finger travel spread evenly over `frames` frames,
// the last of which passes the threshold.
float RowShift(float pixels, int frames) {
    // A fresh screen for each call keeps one measurement from moving the row of the next.
    CharacterScreen screen;
    screen.Start();
    const float before = X(screen.Copy(0));
    const glm::vec2 start = CharacterScreen::MIDDLE;
    // The finger is not released, so no snap alters the distance being measured.
    screen.pointer.Press(screen.Next(), start)
        .Drag(screen.Next() + 1, start, start + glm::vec2(pixels, 0.0f), frames);
    // One frame for the press and one for each drag sample.
    screen.world.Step(1 + frames);
    return X(screen.Copy(0)) - before;
}

TEST(CharacterScroller, TheRowFollowsTheFingersSpeedOverTheTimeItTook) {
    // The speed is copied out as a number, so this screen is gone before RowShift builds its own.
    const float scrollingSpeed = [] {
        CharacterScreen screen;
        screen.Start();
        return screen.Scroller().scrollingSpeed;
    }();
    // Finger speed d / t, over 10, times scrollingSpeed and t: the row moves
    // d * scrollingSpeed / 10 for d pixels of travel.
    EXPECT_NEAR(RowShift(100.0f, 1), 100.0f * scrollingSpeed / 10.0f, EPSILON);
    EXPECT_NEAR(RowShift(-100.0f, 1), -100.0f * scrollingSpeed / 10.0f, EPSILON)
        << "the finger moving left moves the row left";
    // The same 3 pixels over two frames (1.5 each, the first below the threshold) are half
    // as fast over twice the time: the row moves as far.
    EXPECT_NEAR(RowShift(3.0f, 2), 3.0f * scrollingSpeed / 10.0f, EPSILON);
    EXPECT_NEAR(RowShift(3.0f, 1), 3.0f * scrollingSpeed / 10.0f, EPSILON);
}

// A mouse in a real window, or a busy machine, does not bring a new position every frame:
// some frames see none, and the finger often rests a moment after the press. However the
// positions fall, a drag of 300 pixels or more at 300 to 1000 pixels a second must leave the
// first character for the next, with the shipped scene values.
TEST(CharacterScroller, ADragReachesTheNextCharacterHoweverItsPositionsFallIntoFrames) {
    struct Case {
        float pixels;
        float pixelsPerSecond;
        int framesPerPosition;  // a new pointer position every this many frames
        int restFrames;         // held still after the press before moving
        float step;             // each frame's game-time step
    };
    const Case cases[] = {
        {-300, 300, 1, 0, FRAME},        {-300, 1000, 1, 0, FRAME},       {-300, 600, 2, 10, FRAME},
        {-300, 300, 3, 0, FRAME},        {-300, 900, 3, 20, FRAME},       {-450, 450, 4, 5, FRAME},
        {-300, 500, 1, 0, 2.0f * FRAME}, {-300, 300, 2, 0, 0.5f * FRAME}, {300, 400, 3, 8, FRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pixels << " px at " << c.pixelsPerSecond << " px/s, a position every "
                     << c.framesPerPosition << " frames, " << c.restFrames << " still, step "
                     << c.step);
        CharacterScreen screen;
        CharacterScreen::SetSelected(1);
        screen.Start();
        // Starts half the travel to the other side, so that the path is centred on the middle: a
        // drag of -300 runs from +150 to -150.
        const glm::vec2 start = CharacterScreen::MIDDLE + glm::vec2(-c.pixels * 0.5f, 0.0f);
        const float seconds = std::abs(c.pixels) / c.pixelsPerSecond;
        // The drag's length in frames of this case's step: 300 pixels at 300 a second take 60
        // frames of 1/60 s, but 120 of half that step. At least 1, because the loop below divides
        // by it.
        const int frames = std::max(1, int(std::lround(seconds / c.step)));
        uint64_t frame = screen.Next();
        screen.pointer.Press(frame, start);
        // Moves are counted from here. Even with no rest and a position every frame, the first
        // move comes two frames after the press, so each case has at least one frame without a new
        // position.
        frame += uint64_t(c.restFrames) + 1;
        // Running on to frames + framesPerPosition makes the last move reach the full distance
        // when the numbers do not divide. For 20 frames with a position every 3, i ends at 21, and
        // min() turns that into 20 / 20.
        for (int i = c.framesPerPosition; i < frames + c.framesPerPosition;
             i += c.framesPerPosition) {
            const float done = float(std::min(i, frames)) / float(frames);
            screen.pointer.Move(frame + uint64_t(i), start + glm::vec2(c.pixels * done, 0.0f));
        }
        // The last move falls on frame + frames + framesPerPosition - 1 at the latest, so the
        // release follows at least two frames later. It repeats the final position and adds no
        // travel of its own.
        const uint64_t release = frame + uint64_t(frames + c.framesPerPosition) + 1;
        screen.pointer.Release(release, start + glm::vec2(c.pixels, 0.0f));
        // Past the release, time for the snap and a little more.
        const auto settle = uint64_t(std::lround(2.0f * screen.Scroller().snappingTime / c.step));
        // Waits by the World's frame count, because the pointer script is keyed to the same
        // numbers.
        while (screen.world->Clock().frameCount < release + settle) {
            // The arrow reaches the engine World, whose Step takes seconds. TestWorld's own Step,
            // reached with a dot, takes a number of frames, and a step of 1/30 would become 0
            // frames there.
            screen.world->Step(c.step);
        }
        // Dragged left, the row moves left and the character to the right comes in.
        const int next = c.pixels < 0 ? 2 : 0;
        EXPECT_EQ(screen.Centred(), next);
        EXPECT_NEAR(X(screen.Copy(std::size_t(next))), 0.0f, EPSILON);
    }
}

TEST(CharacterScroller, TravelThatComesWithTheReleaseStillMovesTheRow) {
    CharacterScreen screen;
    screen.Start();
    const game::CharacterScroller& scroller = screen.Scroller();
    // A flick: one move, then the finger lifts in the same frame, 0.6 of a spacing further.
    const float pixels = 0.6f * scroller.spaceBetweenCharacters * 10.0f / scroller.scrollingSpeed;
    const glm::vec2 start = CharacterScreen::MIDDLE;
    screen.pointer.Press(screen.Next(), start)
        .Move(screen.Next() + 1, start - glm::vec2(10.0f, 0.0f))
        .Release(screen.Next() + 2, start - glm::vec2(10.0f + pixels, 0.0f));
    // Three frames play the script, and thirty more let the snap finish.
    screen.world.Step(3 + 30);
    EXPECT_EQ(screen.Centred(), 1);
    EXPECT_NEAR(X(screen.Copy(1)), 0.0f, EPSILON);
}

TEST(CharacterScroller, ADragSampleWithNoGameTimeMovesNothingAndKeepsTheFirstSample) {
    CharacterScreen screen;
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    const std::vector<float> before = RowX(screen);
    const glm::vec2 start = CharacterScreen::MIDDLE;
    screen.pointer.Press(screen.Next(), start);
    // The press gets a frame of its own while time still runs, so that the first sample is taken
    // before the pause.
    screen.world.Step();

    // Game time stands still: the finger's speed over no time is unknown.
    screen.world->Clock().paused = true;
    screen.pointer.Move(screen.Next(), start + glm::vec2(50.0f, 0.0f));
    screen.world.Step();
    EXPECT_EQ(RowX(screen), before);
    EXPECT_FALSE(scroller.isMoving);
    // Had the paused sample become the new starting point at +50, the next move to +60 would count
    // as 10 pixels and not 60.
    EXPECT_EQ(scroller.firstPos, start);

    // Once time runs again the travel counts from the first sample, over the time since it.
    screen.world->Clock().paused = false;
    screen.pointer.Move(screen.Next(), start + glm::vec2(60.0f, 0.0f));
    screen.world.Step();
    const float shift = X(screen.Copy(0)) - before[0];
    // A division by zero time would show up here as an infinite or NaN position.
    ASSERT_TRUE(std::isfinite(shift));
    EXPECT_NEAR(shift, 60.0f * scroller.scrollingSpeed / 10.0f, EPSILON);
}

TEST(CharacterScroller, AReleaseSnapsTheNearestCharacterToTheCentreInSnappingTime) {
    CharacterScreen screen;
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    const float spacing = scroller.spaceBetweenCharacters;
    // Left by 0.6 of a spacing: character 1 is then nearest the centre.
    const float pixels = 0.6f * spacing * 10.0f / scroller.scrollingSpeed;
    const glm::vec2 start = CharacterScreen::MIDDLE;
    const glm::vec2 end = start - glm::vec2(pixels, 0.0f);
    screen.pointer.Press(screen.Next(), start).Move(screen.Next() + 1, end);
    screen.world.Step(2);
    // Character 1 began one spacing to the right and has moved left by 0.6 of it. The release
    // below comes at the same position, so the snap starts from here.
    ASSERT_NEAR(X(screen.Copy(1)), 0.4f * spacing, 1e-3f);

    screen.pointer.Release(screen.Next(), end);
    screen.world.Step();
    EXPECT_EQ(screen.Centred(), 1);
    EXPECT_EQ(screen.Plays("tick"), 1);
    const int snapFrames = int(std::lround(scroller.snappingTime / FRAME));
    // The release frame made the first step.
    screen.world.Step(snapFrames - 2);
    EXPECT_GT(std::abs(X(screen.Copy(1))), 1e-3f) << "not there before snappingTime";
    screen.world.Step(1);
    EXPECT_NEAR(X(screen.Copy(1)), 0.0f, EPSILON);
    // Further frames show that the snap has ended and the row does not drift past its goal.
    screen.world.Step(10);
    for (std::size_t i = 0; i < scroller.listCharacter.size(); ++i) {
        // The whole row shifts with the snap, so places now count from character 1: copy 0 stands
        // at -1 spacing and copy 2 at +1.
        EXPECT_NEAR(X(screen.Copy(i)), spacing * (float(i) - 1.0f), EPSILON) << i;
    }
    EXPECT_NEAR(screen.Copy(1).transform().LocalScale().x, scroller.maxCharacterScale, EPSILON);
    EXPECT_NEAR(screen.Copy(0).transform().LocalScale().x, scroller.minCharacterScale, EPSILON);
    EXPECT_TRUE(scroller.isCurrentCharRotating) << "the new centre spins";
    const engine::GameObject* name = screen.world.World().Find("CharacterName");
    ASSERT_NE(name, nullptr);
    // The text sits on the first child of the "CharacterName" object, not on the object itself.
    EXPECT_EQ(name->transform().GetChild(0).gameObject().GetComponent<engine::Text>()->text,
              "BLOB");
}

TEST(CharacterScroller, ReleasingWithTheSameCharacterNearestSnapsItBackAndSpinsAgain) {
    CharacterScreen screen;
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    const glm::vec2 start = CharacterScreen::MIDDLE;
    // Character 0 is the leftmost, so it stays the nearest one however far the row is dragged to
    // the right.
    const glm::vec2 end = start + glm::vec2(40.0f, 0.0f);
    screen.pointer.Press(screen.Next(), start)
        .Move(screen.Next() + 1, end)
        .Release(screen.Next() + 2, end);
    screen.world.Step(3);
    // The release has started the snap, but the spin stays off until the character is back in the
    // centre.
    EXPECT_FALSE(scroller.isCurrentCharRotating);
    screen.world.Step(30);
    EXPECT_EQ(screen.Centred(), 0);
    EXPECT_NEAR(X(screen.Copy(0)), 0.0f, EPSILON);
    EXPECT_EQ(screen.Plays("tick"), 1);
    EXPECT_TRUE(scroller.isCurrentCharRotating);
}

TEST(CharacterScroller, CharactersGrowAndStepForwardNearTheCentre) {
    CharacterScreen screen;
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    // The effect reaches half a spacing to either side, so t is 1 minus the distance in half
    // spacings, and 0 from there on: 0.9 gives 0.1, while 1 and 3 both give 0.
    const float half = scroller.spaceBetweenCharacters * 0.5f;
    struct Case {
        float distance;  // from the centre, in half spacings
        float t;         // how far along from min to max
    };
    // Any copy will do, as the method is called on it directly. No frame is stepped in the loop,
    // so the scroller's own updates do not interfere.
    engine::Transform& copy = screen.Copy(3).transform();
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f}, Case{-0.5f, 0.5f}, Case{0.9f, 0.1f},
                         Case{1.0f, 0.0f}, Case{3.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        // The second argument is a movement, not a goal. Starting each case from the origin makes
        // the movement equal to the distance from the centre.
        copy.SetPosition({0.0f, 0.0f, 0.0f});
        scroller.MoveAndScaleCharacter(copy, {c.distance * half, 0.0f, 0.0f});
        const float scale = scroller.minCharacterScale +
                            (scroller.maxCharacterScale - scroller.minCharacterScale) * c.t;
        EXPECT_NEAR(copy.LocalScale().x, scale, EPSILON);
        EXPECT_NEAR(copy.LocalScale().y, scale, EPSILON);
        EXPECT_NEAR(copy.Position().z, scroller.movingAmount * c.t, EPSILON);
        EXPECT_NEAR(copy.Position().x, c.distance * half, EPSILON) << "x stays as moved";
    }
}

float Yaw(const engine::GameObject& copy) {
    return copy.transform().EulerAngles().y;
}

TEST(CharacterScroller, TheCentredCharacterSpinsAndADragTurnsItBack) {
    CharacterScreen screen;
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    // Start has already run one frame, so these make 60 in all, which is one second: the expected
    // yaw is simply rotatingSpeed in degrees.
    screen.world.Step(59);
    // Turned in each of the 60 frames so far.
    EXPECT_NEAR(Yaw(screen.Copy(0)), scroller.rotatingSpeed * 60.0f * FRAME, 0.01f);
    EXPECT_NEAR(Yaw(screen.Copy(1)), 0.0f, 0.01f) << "only the centred one spins";

    // A drag stops the spin; the turn back takes one second per 180 degrees.
    const float yaw = Yaw(screen.Copy(0));
    const glm::vec2 start = CharacterScreen::MIDDLE;
    // Five pixels are past the threshold, so this is a drag and not a tap.
    screen.pointer.Press(screen.Next(), start).Move(screen.Next() + 1, start + glm::vec2(5, 0));
    // The press frame can still add a little spin. The move frame then begins the turn back, about
    // 180 / 60 = 3 degrees a frame, which has to outweigh it.
    screen.world.Step(2);
    EXPECT_LT(Yaw(screen.Copy(0)), yaw);
    // Time enough for the whole way back, rounded up to full frames: a yaw of 90 degrees takes
    // half a second, or 30 frames.
    screen.world.Step(int(std::ceil(yaw / 180.0f / FRAME)));
    EXPECT_NEAR(Yaw(screen.Copy(0)), 0.0f, 0.01f);
    screen.world.Step(30);
    EXPECT_NEAR(Yaw(screen.Copy(0)), 0.0f, 0.01f) << "no spin while the finger holds the row";
}

TEST(CharacterScroller, ALockedCharacterBeyondTheBalanceShowsItsPriceAndNoButton) {
    CharacterScreen screen;
    // One coin short of the price, the closest balance that must still be refused; the next test
    // has exactly enough.
    CharacterScreen::SetBalance(149);
    CharacterScreen::SetSelected(2);  // Penguin, 150 coins
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    EXPECT_TRUE(scroller.characterPriceUI->activeInHierarchy());
    EXPECT_EQ(scroller.characterPriceTxt->text, "150");
    EXPECT_EQ(scroller.totalCoinsTxt->text, "149");
    EXPECT_FALSE(Shown(scroller.unlockButton));
    EXPECT_FALSE(scroller.unlockButton->interactable);
    EXPECT_FALSE(Shown(scroller.selectButon));
    EXPECT_EQ(BodyColor(screen.Copy(2)), scroller.lockedColor);
    EXPECT_EQ(BodyColor(screen.Copy(0)), scroller.unlockColor) << "Cubey is free";
}

TEST(CharacterScroller, UnlockingWithTheExactPriceSpendsItAndOffersSelect) {
    CharacterScreen screen;
    CharacterScreen::SetBalance(150);
    CharacterScreen::SetSelected(2);
    screen.Start();
    game::CharacterScroller& scroller = screen.Scroller();
    ASSERT_TRUE(Shown(scroller.unlockButton));
    EXPECT_TRUE(scroller.unlockButton->interactable);
    EXPECT_FALSE(Shown(scroller.selectButon));

    screen.Press(*scroller.unlockButton);
    EXPECT_EQ(CharacterScreen::Balance(), 0);
    EXPECT_EQ(scroller.totalCoinsTxt->text, "0");
    // Ownership is read from the preference store, not from the screen. The default of 0 makes a
    // key that was not written fail the check.
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("PENGUIN", 0), 1);
    std::vector<engine::MeshRenderer*> renderers;
    screen.Copy(2).GetComponentsInChildren(renderers);
    // Without this the loop could pass having looked at the body alone, or at nothing.
    ASSERT_GE(renderers.size(), 2u) << "the body and its plinth";
    for (engine::MeshRenderer* renderer : renderers) {
        EXPECT_EQ(renderer->GetMaterialInstance().color, scroller.unlockColor);
    }
    EXPECT_FALSE(Shown(scroller.unlockButton));
    EXPECT_TRUE(Shown(scroller.selectButon));
    EXPECT_TRUE(scroller.characterPriceUI->activeInHierarchy()) << "an owned price still shows";
    EXPECT_EQ(screen.Plays("unlock"), 1);
}

TEST(CharacterScroller, SelectingStoresTheChoiceAndLoadsGameplay) {
    CharacterScreen screen;
    CharacterScreen::SetSelected(1);
    screen.Start();
    ASSERT_EQ(screen.Centred(), 1);
    game::CharacterScroller& scroller = screen.Scroller();
    ASSERT_TRUE(Shown(scroller.selectButon));
    // Stores another choice after the row was built around character 1, so that finding 1 stored
    // afterwards proves the button wrote it.
    CharacterScreen::SetSelected(0);

    screen.Press(*scroller.selectButon);
    EXPECT_EQ(game::CharacterManager::SelectedIndex(), 1);
    EXPECT_EQ(screen.Plays("button"), 2) << "select, then back";
    EXPECT_EQ(screen.world->Scenes().ActiveSceneName(), "Gameplay");
    // The Gameplay scene's own manager exists, so the scene was really loaded and not just named
    // as active.
    EXPECT_NE(game::GameManager::Instance.Get(), nullptr);
}

TEST(CharacterScroller, BackLoadsGameplayAndKeepsTheSelection) {
    CharacterScreen screen;
    CharacterScreen::SetSelected(1);
    screen.Start();
    screen.Press(*screen.Scroller().backButton);
    EXPECT_EQ(screen.world->Scenes().ActiveSceneName(), "Gameplay");
    EXPECT_EQ(game::CharacterManager::SelectedIndex(), 1);
    // One sound, against two in the test above, where selecting also goes through the back action.
    EXPECT_EQ(screen.Plays("button"), 1);
}

TEST(CharacterScroller, ReportsTheScreenTheCentredCharacterAndTheShownButtons) {
    CharacterScreen screen;
    // 500 coins cover the price of 300, so the unlock button is both shown and clickable.
    CharacterScreen::SetBalance(500);
    CharacterScreen::SetSelected(3);  // Robot, 300 coins, not owned
    screen.Start();
    nlohmann::json report;
    screen.world->Report(report);
    EXPECT_EQ(report["screen"], "Character");
    EXPECT_EQ(report["centredCharacter"]["index"], 3);
    EXPECT_EQ(report["centredCharacter"]["name"], "ROBOT");
    EXPECT_EQ(report["centredCharacter"]["owned"], false);
    ASSERT_TRUE(report["buttons"].is_array());
    // Sorted by name so that the checks do not depend on the order in which the buttons are
    // reported.
    std::map<std::string, nlohmann::json> buttons;
    for (const nlohmann::json& b : report["buttons"]) {
        buttons[b["name"]] = b;
    }
    // Asserted before the lookups below, because operator[] on a map would add an empty entry for
    // a missing name.
    ASSERT_EQ(buttons.count("unlockButton"), 1u);
    EXPECT_EQ(buttons.count("selectButon"), 0u) << "hidden buttons are not listed";
    ASSERT_EQ(buttons.count("backButton"), 1u);
    EXPECT_EQ(buttons["unlockButton"]["interactable"], true);
    // Window pixels from the top left: the back button sits in the top-left corner, the
    // unlock button low on the screen.
    const auto back = buttons["backButton"]["rect"];
    EXPECT_LT(back[0].get<int>(), 100);
    EXPECT_LT(back[1].get<int>(), 100);
    const auto unlock = buttons["unlockButton"]["rect"];
    EXPECT_GT(unlock[1].get<int>(), 900);
    // The rectangle holds x, y, width and height, so y plus height is the button's lower edge,
    // which may not pass 1280.
    EXPECT_LE(unlock[1].get<int>() + unlock[3].get<int>(), 1280);
    EXPECT_GT(unlock[2].get<int>(), 0);
}

}  // namespace
