/*
 * Feeds scripted pointer events to a button and counts the clicks. Each event carries a frame
 * number, counted from Next(), and is seen when the world steps that frame, so the code between
 * two steps can change the button while it is held. Press, move and release sit on separate
 * frames, except in a tap, which does it all in one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace {

using engine::Button;
using engine::GameObject;

class ButtonClick : public ui_test::UiFixture {
protected:
    ButtonClick() : button(AddButton("play", {0.5f, 0.5f}, {0, 0}, {200, 100}, &clicks)) {
        on = CenterOf(button.gameObject());
    }

    // Declared before button, whose setup is given its address.
    int clicks = 0;
    Button& button;
    glm::vec2 on;
    glm::vec2 off{20, 20};
};

TEST_F(ButtonClick, FiresOnlyOnAReleaseOverTheButtonItWasPressedOn) {
    struct Case {
        const char* name;
        glm::vec2 press, release;
        int clicks;
    };
    // The last slide, by (90, 40), stays within the button's half size of (100, 50).
    const Case cases[] = {
        {"press and release on it", on, on, 1},
        {"dragged off before release", on, off, 0},
        {"pressed elsewhere, released on it", off, on, 0},
        {"slid within the button", on, on + glm::vec2(90, 40), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        const uint64_t frame = Next();
        pointer.Press(frame, c.press)
            .Move(frame + 1, (c.press + c.release) * 0.5f)
            .Release(frame + 2, c.release);
        // These two steps cover the press and the move; the third one brings the release.
        world.Step(2);
        EXPECT_EQ(clicks, 0) << "nothing fires before the release";
        world.Step();
        EXPECT_EQ(clicks, c.clicks);
        world.Step();
    }
}

TEST_F(ButtonClick, ATapWithinOneFrameClicksInThatFrame) {
    pointer.Tap(Next(), on);
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClick, HandlersRunInOrderAndMayHideTheButton) {
    std::vector<std::string> calls;
    button.onClick.clear();
    button.AddListener([&] { calls.push_back("sound"); });
    // Hides the button in the middle of the run; the handler after it must still be called.
    button.AddListener([&] {
        calls.push_back("hide");
        button.gameObject().SetActive(false);
    });
    button.AddListener([&] { calls.push_back("play"); });
    pointer.Tap(Next(), on);
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"sound", "hide", "play"}));
}

TEST_F(ButtonClick, NoClickWhenNotInteractableOrGoneBeforeTheRelease) {
    button.interactable = false;
    pointer.Tap(Next(), on);
    world.Step();
    EXPECT_EQ(clicks, 0);

    button.interactable = true;
    pointer.Press(Next(), on).Release(Next() + 1, on);
    world.Step();
    button.interactable = false;
    world.Step();
    EXPECT_EQ(clicks, 0) << "made not interactable while held";

    button.interactable = true;
    pointer.Press(Next(), on).Release(Next() + 1, on);
    world.Step();
    button.gameObject().SetActive(false);
    world.Step();
    // Showing the button again must not bring the old press back to life.
    button.gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(clicks, 0) << "hidden while held";

    pointer.Press(Next(), on).Release(Next() + 1, on);
    world.Step();
    // From here on button refers to a destroyed object, so only the counter is read.
    engine::DestroyImmediate(button.gameObject());
    world.Step();
    EXPECT_EQ(clicks, 0) << "destroyed while held";
}

TEST_F(ButtonClick, APressedButtonIsTintedWhileThePointerStaysOnIt) {
    pointer.Press(Next(), on).Move(Next() + 1, off).Move(Next() + 2, on).Release(Next() + 3, on);
    world.Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.Tint(), button.pressedColor);
    world.Step();
    EXPECT_FALSE(button.IsPressed()) << "dragged off";
    EXPECT_EQ(button.Tint(), button.normalColor);
    world.Step();
    EXPECT_TRUE(button.IsPressed()) << "back on";
    world.Step();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    // No step in between: Tint follows interactable at once.
    EXPECT_EQ(button.Tint(), button.disabledColor);
}

TEST_F(ButtonClick, ACopiedButtonsHandlersReachIntoTheCopyThroughRefs) {
    // A template panel whose button renames a label inside the panel, held by Ref.
    GameObject& panel = AddRect("panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject& label = AddRect("label", {0.5f, 0}, {0, 0}, {10, 10}, &panel);
    Button& inner = AddButton("button", {0.5f, 0.5f}, {0, 0}, {100, 100}, nullptr, &panel);
    // The handler gets its label as an argument instead of capturing it; the Ref is what lets
    // Instantiate point the copy at the copied label. A captured reference would still rename the
    // template's.
    inner.AddListener(engine::Ref<GameObject>(label), [](GameObject& l) { l.name = "clicked"; });
    button.gameObject().SetActive(false);
    // With the fixture's button and the template hidden, the tap can reach just the copy.
    panel.SetActive(false);

    GameObject& copy = engine::Instantiate(panel);
    copy.transform().SetParent(&canvasObject->transform(), false);
    copy.SetActive(true);
    pointer.Tap(Next(), CenterOf(copy));
    world.Step();
    ASSERT_EQ(copy.transform().ChildCount(), 2);
    // Child 0 is the label, as it was added to the panel before the button.
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().name, "clicked");
    EXPECT_EQ(label.name, "label") << "the template's label is left alone";
}

}  // namespace
