/*
 * Decides which object a screen point lands on, and whether the pointer or its press counts as
 * being over a widget. Widgets are built through the fixture, then a canvas, or UiWorld for
 * several canvases at once, is asked for the object at a pixel. The topmost catcher in draw order
 * wins, so the order in which objects and canvases are created matters to the results. The tests
 * of pointer state queue events first and then step the world, since that is when the events are
 * played.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;

class HitTest : public ui_test::UiFixture {
protected:
    // At this size the canvas scale is 1, so widget sizes equal pixels and an anchor of {0.5, 0.5}
    // falls on CENTRE.
    static constexpr glm::ivec2 SCREEN{720, 1280};
    static constexpr glm::vec2 CENTRE{360, 640};
};

TEST_F(HitTest, TheLastDrawnObjectUnderThePointWins) {
    engine::Button& below = AddButton("below", {0.5f, 0.5f}, {0, 0}, {300, 300}, nullptr);
    engine::Button& above = AddButton("above", {0.5f, 0.5f}, {0, 0}, {100, 100}, nullptr);
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &above.gameObject());
    // x = 480 is inside the 300 wide button, which ends at 510, but outside the 100 wide one,
    // which ends at 410.
    EXPECT_EQ(canvas->HitTest(CENTRE + glm::vec2(120, 0), SCREEN), &below.gameObject());
    EXPECT_EQ(canvas->HitTest({10, 10}, SCREEN), nullptr);

    // A child draws right after its parent, before the parent's later siblings.
    GameObject& child =
        AddButton("child", {0.5f, 0.5f}, {0, 0}, {50, 50}, nullptr, &below.gameObject())
            .gameObject();
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &above.gameObject());
    // Without the top button the remaining order is below, then child, so the child wins over its
    // own parent.
    above.gameObject().SetActive(false);
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &child);
}

TEST_F(HitTest, OnlyWhatCatchesThePointerIsHit) {
    GameObject& button =
        AddButton("button", {0.5f, 0.5f}, {0, 0}, {300, 300}, nullptr).gameObject();
    // The label and the picture cover exactly the same area as the button and are created after
    // it, so draw order alone would let them win.
    GameObject& label = AddRect("label", {0.5f, 0.5f}, {0, 0}, {300, 300});
    label.AddComponent<engine::Text>().text = "PLAY";
    GameObject& picture = AddRect("picture", {0.5f, 0.5f}, {0, 0}, {300, 300});
    picture.AddComponent<engine::Image>();
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &button) << "texts and pictures let it through";

    auto& backdrop =
        AddRect("backdrop", {0.5f, 0.5f}, {0, 0}, {300, 300}).AddComponent<engine::Image>();
    // An Image takes part in hit tests only with this flag set; the picture above shows the
    // default.
    backdrop.raycastTarget = true;
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &backdrop.gameObject()) << "a backdrop catches it";
    backdrop.SetEnabled(false);
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &button) << "a disabled widget does not";
    // Enabled again first, so that the inactive object alone explains the next result.
    backdrop.SetEnabled(true);
    backdrop.gameObject().SetActive(false);
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &button) << "nor an inactive object";

    // Not being interactable does not take the button out of the hit test, so the point does not
    // fall through to whatever lies behind.
    button.GetComponent<engine::Button>()->interactable = false;
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), &button) << "a disabled button still blocks";

    // Nothing else catches here: the backdrop is inactive and the label and picture let the point
    // through, hence the null result.
    button.GetComponent<engine::RectTransform>()->alpha = 0.0f;
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), nullptr) << "a faded-out group is not hit";
}

TEST_F(HitTest, EdgesAreInsideAndScaledCanvasesMapThePoint) {
    GameObject& box = AddButton("box", {0, 0}, {0, 0}, {100, 100}, nullptr).gameObject();
    // With the pivot on its own lower-left corner the box spans 0 to 100 on both axes instead of
    // being centred on the canvas corner.
    box.GetComponent<engine::RectTransform>()->pivot = {0, 0};
    // The far corner itself still counts as inside; half a unit further does not.
    EXPECT_EQ(canvas->HitTest({100, 100}, SCREEN), &box);
    EXPECT_EQ(canvas->HitTest({100.5f, 50}, SCREEN), nullptr);
    // At twice the size the same box covers twice the pixels.
    EXPECT_EQ(canvas->HitTest({199, 199}, {1440, 2560}), &box);
    // The scale is 1440 / 720 = 2, so pixel 201 maps to 100.5 in the canvas, just outside, while
    // 199 maps to 99.5.
    EXPECT_EQ(canvas->HitTest({201, 100}, {1440, 2560}), nullptr);
}

TEST_F(HitTest, TurnedWidgetsAreHitWhereTheyAreDrawn) {
    // A 200 x 20 bar turned a quarter about its centre stands upright.
    GameObject& bar = AddButton("bar", {0.5f, 0.5f}, {0, 0}, {200, 20}, nullptr).gameObject();
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    // 90 pixels up is far beyond the unturned half height of 10 but within the turned half length
    // of 100. The point to the right is the reverse case.
    EXPECT_EQ(canvas->HitTest(CENTRE + glm::vec2(0, 90), SCREEN), &bar);
    EXPECT_EQ(canvas->HitTest(CENTRE + glm::vec2(90, 0), SCREEN), nullptr);
    // For a turned widget this is the upright box around it, so a quarter turn swaps the two
    // sides.
    const engine::UiRect bounds = *canvas->ScreenRect(bar, SCREEN);
    EXPECT_NEAR(bounds.Size().x, 20.0f, 0.01f);
    EXPECT_NEAR(bounds.Size().y, 200.0f, 0.01f);

    // A zero x scale leaves no area and a transform that has no inverse, so even the centre has to
    // be a miss.
    bar.transform().SetLocalScale({0, 1, 1});
    EXPECT_EQ(canvas->HitTest(CENTRE, SCREEN), nullptr) << "scaled to nothing";
}

TEST_F(HitTest, TheLaterCanvasLiesOnTopAndThePointerIsOverUi) {
    GameObject& first = AddButton("first", {0.5f, 0.5f}, {0, 0}, {200, 200}, nullptr).gameObject();
    GameObject& overlayRoot = world->CreateObject("Pop-up canvas");
    overlayRoot.AddComponent<engine::Canvas>();
    GameObject& second = world->CreateObject("second", &overlayRoot.transform());
    second.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    second.AddComponent<engine::Button>();

    auto& ui = world->Service<engine::UiWorld>();
    EXPECT_EQ(ui.HitTest(CENTRE, SCREEN), &second);
    // x = 440 misses the upper canvas's widget, which ends at 410, and falls through to the lower
    // canvas, whose button ends at 460.
    EXPECT_EQ(ui.HitTest(CENTRE + glm::vec2(80, 0), SCREEN), &first);
    overlayRoot.SetActive(false);
    EXPECT_EQ(ui.HitTest(CENTRE, SCREEN), &first);

    // One event for each of the next three frames: press on the first button, release there, then
    // press on an empty corner.
    pointer.Press(Next(), CENTRE).Release(Next() + 1, CENTRE).Press(Next() + 2, {10, 10});
    world.Step();
    EXPECT_TRUE(engine::Canvas::IsPointerOverWidget());
    EXPECT_TRUE(engine::Canvas::PressBeganOverWidget());
    world.Step();
    EXPECT_TRUE(engine::Canvas::PressBeganOverWidget()) << "still true in the frame of its release";
    // The new press at {10, 10} hits no widget and replaces what was remembered about the earlier
    // one.
    world.Step();
    EXPECT_FALSE(engine::Canvas::IsPointerOverWidget());
    EXPECT_FALSE(engine::Canvas::PressBeganOverWidget());
}

TEST_F(HitTest, AHigherSortingOrderStaysOnTopOfCanvasesEnabledLater) {
    // Enabled first, but above everything: drawn last and hit first.
    GameObject& layerRoot = world->CreateObject("Ad layer");
    // Kept inactive while it is built, so the canvas is enabled with its sorting order and cover
    // already in place.
    layerRoot.SetActive(false);
    layerRoot.AddComponent<engine::Canvas>().sortingOrder = 100;
    GameObject& cover = world->CreateObject("cover", &layerRoot.transform());
    cover.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& coverImage = cover.AddComponent<engine::Image>();
    coverImage.color = {0, 1, 0, 1};
    coverImage.raycastTarget = true;
    layerRoot.SetActive(true);

    engine::Image* screenImage = AddButton("screen", {0.5f, 0.5f}, {0, 0}, {200, 200}, nullptr)
                                     .gameObject()
                                     .GetComponent<engine::Image>();
    screenImage->color = {1, 0, 0, 1};
    GameObject& laterRoot = world->CreateObject("Later screen");
    laterRoot.AddComponent<engine::Canvas>();
    GameObject& later = world->CreateObject("later", &laterRoot.transform());
    later.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    later.AddComponent<engine::Button>();
    later.AddComponent<engine::Image>().color = {0, 0, 1, 1};

    auto& ui = world->Service<engine::UiWorld>();
    EXPECT_EQ(ui.HitTest(CENTRE, SCREEN), &cover);
    // This point is outside the cover but inside both other widgets. Their canvases have the same
    // default order, so the one enabled later wins.
    EXPECT_EQ(ui.HitTest(CENTRE + glm::vec2(80, 0), SCREEN), &later);

    ui_test::RecordingBackend backend;
    engine::RenderWorld::RenderFrame(*world, backend);
    ASSERT_FALSE(backend.calls.empty());
    // The three images have different colours, so the colour of the very last vertex tells which
    // was drawn last.
    EXPECT_EQ(backend.calls.back().vertices.back().color, coverImage.color)
        << "the ad layer is drawn last";
}

TEST_F(HitTest, APressThatStartsOnUiStaysOnUiWhileDraggedAway) {
    AddButton("button", {0.5f, 0.5f}, {0, 0}, {200, 200}, nullptr);
    pointer.Press(Next(), CENTRE).Drag(Next() + 1, CENTRE, {10, 10}, 5);
    // Plays the press and three of the five drag steps, which puts the pointer at x = 360 - 350 *
    // 3 / 5 = 150, left of the button's edge at 260 and still held.
    world.Step(4);
    EXPECT_FALSE(engine::Canvas::IsPointerOverWidget());
    EXPECT_TRUE(engine::Canvas::PressBeganOverWidget());
}

}  // namespace
