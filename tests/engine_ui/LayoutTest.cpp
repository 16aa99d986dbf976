/*
 * Follows a widget's rectangle from its settings to screen pixels. It starts with the rule that
 * scales the canvas to a window, goes on to a single RectTransform resolved inside a given parent,
 * and ends with nested objects on a real canvas, where both steps combine. Expected rectangles are
 * given as lower-left and upper-right corners with y up.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Canvas;
using engine::RectTransform;
using engine::UiRect;

// A failure is reported at these lines rather than at the caller, so callers in a loop add a
// SCOPED_TRACE to name the case.
void ExpectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(actual.min.x, min.x, 0.01f);
    EXPECT_NEAR(actual.min.y, min.y, 0.01f);
    EXPECT_NEAR(actual.max.x, max.x, 0.01f);
    EXPECT_NEAR(actual.max.y, max.y, 0.01f);
}

TEST(CanvasScale, FitsTheReferenceAreaAndCoversTheScreen) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 size;
    };
    // The scale is the smaller of width / 720 and height / 1280, and the canvas size is the screen
    // divided by it. For 1080 x 2400 that is min(1.5, 1.875) = 1.5 and a size of 720 x 1600; the
    // reference area fits and the spare room goes to the other axis.
    const Case cases[] = {
        {{720, 1280}, 1.0f, {720, 1280}},    // the reference
        {{1080, 1920}, 1.5f, {720, 1280}},   // same shape, larger
        {{360, 640}, 0.5f, {720, 1280}},     // same shape, smaller
        {{1080, 2400}, 1.5f, {720, 1600}},   // a taller phone: more room above and below
        {{1280, 1280}, 1.0f, {1280, 1280}},  // a square window: more room at the sides
        {{1920, 1080}, 0.84375f, {2275.5555f, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_NEAR(Canvas::ScaleFor(c.screen), c.scale, 1e-5f);
        EXPECT_NEAR(Canvas::SizeFor(c.screen).x, c.size.x, 0.01f);
        EXPECT_NEAR(Canvas::SizeFor(c.screen).y, c.size.y, 0.01f);
    }
    EXPECT_GT(Canvas::ScaleFor({0, 0}), 0.0f)
        << "a minimized window lays out without dividing by 0";
}

TEST(RectTransform, ResolvesAnchorsPivotAndSizeInTheParent) {
    const UiRect parent{{0, 0}, {720, 1280}};
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 min, max;
    };
    // The size is the anchors' span in the parent plus sizeDelta, and the pivot sits at the anchor
    // point plus the position. The box hung from the top has its pivot at (360, 1280 - 40); taking
    // off pivot times size, (150, 80), gives the lower corner (210, 1160). The stretched one is
    // 720 - 20 = 700 wide and so runs from 10 to 710.
    const Case cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {260, 590},
         {460, 690}},
        {"hung from the top centre",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 1},
         {0, -40},
         {300, 80},
         {210, 1160},
         {510, 1240}},
        {"bottom-left corner, pivot at its own corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {20, 30},
         {100, 50},
         {20, 30},
         {120, 80}},
        {"stretched, inset 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10},
         {710, 1270}},
        {"a top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1130}, {720, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No object or canvas is needed: the fields and the parent rectangle passed in are enough
        // to resolve it.
        RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        ExpectRect(rect.Resolve(parent), c.min, c.max);
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class CanvasLayout : public ui_test::UiFixture {};

TEST_F(CanvasLayout, WidgetsKeepToTheirEdgesAtEveryWindowSize) {
    engine::GameObject& corner = AddRect("corner", {1, 1}, {-20, -20}, {100, 100});
    // With the pivot on its own upper-right corner, the position of -20 is the gap to the canvas
    // edges.
    corner.GetComponent<RectTransform>()->pivot = {1, 1};
    engine::GameObject& middle = AddRect("middle", {0.5f, 0.5f}, {0, 0}, {200, 100});

    struct Case {
        glm::ivec2 screen;
        UiRect corner;
        UiRect middle;
    };
    // Gaps and sizes both scale. At 1080 x 2400 the scale is 1.5, so the corner box ends at 1080 -
    // 30 = 1050 and starts 150 before that, while the middle one stays centred on (540, 1200).
    const Case cases[] = {
        {{720, 1280}, {{600, 1160}, {700, 1260}}, {{260, 590}, {460, 690}}},
        {{1080, 1920}, {{900, 1740}, {1050, 1890}}, {{390, 885}, {690, 1035}}},
        {{1080, 2400}, {{900, 2220}, {1050, 2370}}, {{390, 1125}, {690, 1275}}},
        {{1280, 1280}, {{1160, 1160}, {1260, 1260}}, {{540, 590}, {740, 690}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        // The screen size is an argument, so one canvas can be measured at several sizes without
        // resizing anything.
        ExpectRect(*canvas->ScreenRect(corner, c.screen), c.corner.min, c.corner.max);
        ExpectRect(*canvas->ScreenRect(middle, c.screen), c.middle.min, c.middle.max);
    }
}

TEST_F(CanvasLayout, ChildrenLayOutInTheirParentAndScaleWithIt) {
    engine::GameObject& panel = AddRect("panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    engine::GameObject& child = AddRect("child", {0, 0}, {10, 10}, {50, 50}, &panel);
    child.GetComponent<RectTransform>()->pivot = {0, 0};
    engine::GameObject& plain = world->CreateObject("no rect", &panel.transform());

    ExpectRect(*canvas->ScreenRect(child, {720, 1280}), {170, 550}, {220, 600});
    // An object without a RectTransform takes over its parent's whole rectangle.
    ExpectRect(*canvas->ScreenRect(plain, {720, 1280}), {160, 540}, {560, 740});

    // Scaling the panel about its pivot (its centre) takes the child along.
    panel.transform().SetLocalScale({2, 2, 1});
    // The result is not cut off at the screen, hence the negative edge.
    ExpectRect(*canvas->ScreenRect(panel, {720, 1280}), {-40, 440}, {760, 840});
    // Distances from the panel's centre double: 360 + (170 - 360) * 2 = -20 and 640 + (550 - 640)
    // * 2 = 460.
    ExpectRect(*canvas->ScreenRect(child, {720, 1280}), {-20, 460}, {80, 560});

    // Hidden parents hide their children.
    panel.SetActive(false);
    // The child itself is still active; the hidden parent alone leaves it without a rectangle.
    EXPECT_FALSE(canvas->ScreenRect(child, {720, 1280}).has_value());
}

}  // namespace
