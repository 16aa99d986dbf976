/*
 * Checks timed slides and fades on a rectangle. Play picks a state by name and writes its first
 * values, world steps then move anchoredPosition and alpha along the curve, and once the duration
 * is over the component stops writing. The fixture's two states are mirror images, so the starting
 * values alone tell which one runs.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"

namespace {

using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorState;

class AnimatorTest : public ui_test::UiFixture {
protected:
    // The references are bound in declaration order, group first, because rect and animator are
    // taken from it.
    AnimatorTest()
        : group(AddRect("group", {0.5f, 0.5f}, {0, 0}, {100, 100})),
          rect(*group.GetComponent<engine::RectTransform>()),
          animator(group.AddComponent<Animator>()) {
        AnimatorState hide{.name = "Hide", .duration = 0.5f, .curve = AnimationCurve::Linear};
        hide.slide = true;
        hide.fromPosition = {0, 0};
        hide.toPosition = {0, -300};
        hide.fade = true;
        hide.fromAlpha = 1.0f;
        hide.toAlpha = 0.0f;
        AnimatorState show = hide;
        show.name = "Show";
        show.curve = AnimationCurve::EaseInOut;
        std::swap(show.fromPosition, show.toPosition);
        std::swap(show.fromAlpha, show.toAlpha);
        animator.states = {hide, show};
    }

    engine::GameObject& group;
    engine::RectTransform& rect;
    Animator& animator;
};

TEST_F(AnimatorTest, AStateSlidesAndFadesOverItsDurationThenHolds) {
    // A place on neither end of the slide, so the check after Play can only pass if Play itself
    // writes.
    rect.anchoredPosition = {50, 50};
    animator.Play("Hide");
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 0)) << "the first values apply at once";
    EXPECT_TRUE(animator.IsPlaying());

    world.Step(15);  // 0.25 s
    // 15 of the 30 steps in 0.5 s is half way: 0.5 x -300 = -150.
    EXPECT_NEAR(rect.anchoredPosition.y, -150.0f, 0.01f);
    EXPECT_NEAR(rect.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);

    world.Step(15);
    EXPECT_NEAR(rect.anchoredPosition.y, -300.0f, 0.01f);
    EXPECT_FALSE(animator.IsPlaying());
    rect.anchoredPosition = {7, 7};
    world.Step(5);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(7, 7)) << "a finished state no longer writes";
    EXPECT_EQ(animator.CurrentState(), "Hide");
}

TEST_F(AnimatorTest, EasedStatesStartAndEndSlowly) {
    animator.Play("Show");
    world.Step(8);  // 0.1333 s of 0.5
    // Each step is 1/60 s, so 8 / 60 / 0.5 = 8 / 30, about 0.267; smoothstep turns that into about
    // 0.175.
    const float t = 8.0f / 30.0f;
    EXPECT_NEAR(rect.alpha, t * t * (3 - 2 * t), 1e-4f);
    EXPECT_LT(rect.alpha, t);
}

TEST_F(AnimatorTest, PlayingAgainRestartsAndAnotherStateTakesOver) {
    animator.Play("Hide");
    world.Step(20);
    animator.Play("Hide");
    // After 20 steps the alpha was about 0.33, so 1 shows a restart from the beginning.
    EXPECT_FLOAT_EQ(rect.alpha, 1.0f);
    animator.Play("Show");
    EXPECT_EQ(animator.CurrentState(), "Show");
    EXPECT_FLOAT_EQ(rect.alpha, 0.0f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, -300));
}

TEST_F(AnimatorTest, UnscaledStatesRunWhileGameTimeIsPaused) {
    engine::GameObject& other = AddRect("other", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Animator& unscaled = other.AddComponent<Animator>();
    unscaled.states = animator.states;
    unscaled.useUnscaledTime = true;

    engine::Time::SetPaused(true);
    animator.Play("Hide");
    unscaled.Play("Hide");
    world.Step(15);
    EXPECT_FLOAT_EQ(rect.alpha, 1.0f) << "game time stood still";
    EXPECT_NEAR(other.GetComponent<engine::RectTransform>()->alpha, 0.5f, 1e-4f);
    // The pause is static state and must be lifted again; the checks above are non-fatal, so this
    // line is reached even when one fails.
    engine::Time::SetPaused(false);
}

TEST_F(AnimatorTest, TheDefaultStatePlaysWhenEnabledAndZeroDurationJumps) {
    animator.states[0].duration = 0.0f;
    animator.defaultState = "Hide";
    // The default is set after the component was added, so the group is switched off and on to
    // enable it again. No step follows: zero duration puts the end values in place at once.
    group.SetActive(false);
    group.SetActive(true);
    EXPECT_EQ(animator.CurrentState(), "Hide");
    EXPECT_FLOAT_EQ(rect.alpha, 0.0f);
    EXPECT_FALSE(animator.IsPlaying());
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedAndChangesNothing) {
    animator.Play("Hide");
    world.Step(3);
    engine::LogCapture log;
    animator.Play("settingBtns_Show");
    ASSERT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Lines()[0].message.find("settingBtns_Show"), std::string::npos);
    EXPECT_NE(log.Lines()[0].message.find("group"), std::string::npos);
    EXPECT_EQ(animator.CurrentState(), "Hide");
    EXPECT_TRUE(animator.IsPlaying());
}

}  // namespace
