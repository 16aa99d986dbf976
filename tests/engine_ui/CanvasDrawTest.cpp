/*
 * Draws a canvas into a recording backend and checks the resulting 2D triangles: their pixels,
 * texture coordinates, colours and grouping into calls. Widgets are laid out in canvas units, 720
 * across, with y upwards, while the backend receives pixels with y downwards from the top left, so
 * most expected values pass through a scale and a flip. Some tests render a whole frame and others
 * call DrawOverlay directly. Tests that draw more than once clear the recorded calls in between.
 * The size fitting of pictures and the canvas's answer about covered bottom rows are checked as
 * plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vertex2D;

class CanvasDraw : public ui_test::UiFixture {
protected:
    // The bounds of one call's triangles, in the backend's top-left pixels.
    static std::pair<glm::vec2, glm::vec2> Bounds(const std::vector<Vertex2D>& vertices) {
        // The start values lie beyond any pixel, so the first vertex replaces both. Without
        // vertices the result is inverted, with low above high.
        glm::vec2 low{1e9f}, high{-1e9f};
        for (const Vertex2D& v : vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        return {low, high};
    }

    // Keeps the draw calls for inspection; its size is the screen the canvas is scaled to.
    ui_test::RecordingBackend backend;
};

TEST_F(CanvasDraw, DrawsInTreeOrderWithTheBackendsTopLeftPixels) {
    GameObject& bar = AddRect("bar", {0.5f, 1}, {0, 0}, {720, 100});
    // Anchor and pivot both sit at the top edge, so the bar hangs down from the top of the screen.
    bar.GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
    auto& barImage = bar.AddComponent<engine::Image>();
    barImage.color = {1, 0, 0, 1};
    GameObject& picture = AddRect("picture", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto texture = std::make_shared<engine::Texture>(4, 4);
    picture.AddComponent<engine::RawImage>().texture = texture;
    GameObject& box = AddRect("box", {0, 0}, {0, 0}, {50, 50});
    box.GetComponent<engine::RectTransform>()->pivot = {0, 0};
    box.AddComponent<engine::Image>().color = {0, 0, 1, 1};

    // Twice the canvas width, so one unit becomes two pixels: the bar's 720 x 100 turns into 1440
    // x 200.
    backend.size = {1440, 2560};
    engine::RenderWorld::RenderFrame(*world, backend);
    // The bar and the box both draw without a texture, but the picture lies between them in the
    // tree. Joining them into one call would change what covers what, so there are three.
    ASSERT_EQ(backend.calls.size(), 3u) << "a texture change splits the batch";

    EXPECT_EQ(backend.calls[0].texture, nullptr);
    const auto [barLow, barHigh] = Bounds(backend.calls[0].vertices);
    EXPECT_EQ(barLow, glm::vec2(0, 0)) << "the top band is at the top of the picture";
    EXPECT_EQ(barHigh, glm::vec2(1440, 200));
    EXPECT_EQ(backend.calls[0].vertices[0].color, barImage.color);

    EXPECT_EQ(backend.calls[1].texture, texture.get());
    const auto [picLow, picHigh] = Bounds(backend.calls[1].vertices);
    // 100 units become 200 pixels around the screen's centre at (720, 1280).
    EXPECT_EQ(picLow, glm::vec2(620, 1180));
    EXPECT_EQ(picHigh, glm::vec2(820, 1380));
    for (const Vertex2D& v : backend.calls[1].vertices) {
        // The top of the picture samples the texture's first row.
        EXPECT_EQ(v.uv.y, v.position.y == 1180 ? 0.0f : 1.0f);
    }

    const auto [boxLow, boxHigh] = Bounds(backend.calls[2].vertices);
    // The box is 100 pixels high on a screen of 2560, and with y flipped its top lies at 2460.
    EXPECT_EQ(boxLow, glm::vec2(0, 2460)) << "the bottom-left box at the bottom";
    EXPECT_EQ(boxHigh, glm::vec2(100, 2560));
    EXPECT_EQ(world->Service<engine::RenderWorld>().ScreenSize(), glm::ivec2(1440, 2560));
}

// A picture of any shape given the room of a portrait one: shown whole, unstretched, as large as
// the room allows.
TEST(FittedSize, KeepsThePicturesProportionsWithinTheRoom) {
    // The smaller of the two ratios sets the scale. For 720 x 1280 that is 384 / 1280 = 0.3,
    // giving 216 x 384; for 1280 x 720 it is 640 / 1280 = 0.5, giving 640 x 360. A picture without
    // width has no ratio and gets the whole room.
    struct Case {
        glm::vec2 picture;
        glm::vec2 shown;
    };
    const glm::vec2 room{640, 384};
    const Case cases[] = {
        {{720, 1280}, {216, 384}},      // a portrait window: as high as the room
        {{1080, 2400}, {172.8f, 384}},  // a tall phone: narrower
        {{1280, 720}, {640, 360}},      // a landscape window: as wide as the room
        {{2000, 500}, {640, 160}},      // wider still
        {{0, 720}, {640, 384}},         // no size to go by
    };
    for (const Case& c : cases) {
        const glm::vec2 shown = engine::FittedSize(c.picture, room);
        EXPECT_NEAR(shown.x, c.shown.x, 1e-3f) << c.picture.x << "x" << c.picture.y;
        EXPECT_NEAR(shown.y, c.shown.y, 1e-3f) << c.picture.x << "x" << c.picture.y;
    }
}

// A sliced sprite drawn on a rectangle of another shape: its corners keep their size and show
// the sprite's corners, the edges and the middle take the rest.
TEST_F(CanvasDraw, ASlicedSpriteKeepsItsCornersOnAnyShape) {
    GameObject& frame = AddRect("frame", {0.5f, 0.5f}, {0, 0}, {656, 376});
    auto& image = frame.AddComponent<engine::Image>();
    image.sprite = std::make_shared<engine::Texture>(232, 400);
    image.sliceBorder = 24.0f;
    // Equal to the texture's size, so one unit of border is one texel.
    image.sliceSpriteSize = {232, 400};
    backend.size = {720, 1280};
    engine::RenderWorld::RenderFrame(*world, backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    const std::vector<Vertex2D>& v = backend.calls[0].vertices;
    ASSERT_EQ(v.size(), 9u * 6u) << "nine quads";
    const auto [low, high] = Bounds(v);
    // The screen matches the canvas at one pixel per unit, so 656 x 376 centred on 720 x 1280
    // starts at (360 - 328, 640 - 188).
    EXPECT_EQ(low, glm::vec2(32, 452));
    EXPECT_EQ(high, glm::vec2(688, 828));
    // The top-left quad: 24 units square at the rectangle's corner, the sprite's 24 corner
    // texels each way.
    const auto [cornerLow, cornerHigh] = Bounds({v.begin(), v.begin() + 6});
    EXPECT_EQ(cornerLow, glm::vec2(32, 452));
    EXPECT_EQ(cornerHigh, glm::vec2(56, 476));
    for (int i = 0; i < 6; ++i) {
        // A corner quad samples from the sprite's edge to 24 texels in: 24 / 232 across and 24 /
        // 400 down. Stretching the whole sprite over the rectangle would give other values.
        EXPECT_TRUE(v[i].uv.x == 0.0f || std::abs(v[i].uv.x - 24.0f / 232.0f) < 1e-6f);
        EXPECT_TRUE(v[i].uv.y == 0.0f || std::abs(v[i].uv.y - 24.0f / 400.0f) < 1e-6f);
    }

    // Too small for two corners: they meet in the middle, nothing turns inside out.
    frame.GetComponent<engine::RectTransform>()->sizeDelta = {30, 300};
    backend.calls.clear();
    engine::RenderWorld::RenderFrame(*world, backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    const auto [smallLow, smallHigh] = Bounds(backend.calls[0].vertices);
    // Two borders of 24 would need 48 units, and drawing them at full size would spill over the
    // rectangle's 30.
    EXPECT_EQ(smallHigh.x - smallLow.x, 30.0f);
    for (std::size_t q = 0; q + 5 < backend.calls[0].vertices.size(); q += 6) {
        const auto [a, b] = Bounds(
            {backend.calls[0].vertices.begin() + q, backend.calls[0].vertices.begin() + q + 6});
        EXPECT_GE(b.x, a.x);
        EXPECT_GE(b.y, a.y);
    }
}

TEST_F(CanvasDraw, NeighboursWithOneTextureShareACallAndHiddenOnesAreLeftOut) {
    for (const char* name : {"a", "b", "c"}) {
        AddRect(name, {0.5f, 0.5f}, {0, 0}, {10, 10}).AddComponent<engine::Image>();
    }
    // Two ways of hiding are covered: b loses its whole object, c only its Image component.
    world->Find("b")->SetActive(false);
    world->Find("c")->GetComponent<engine::Image>()->SetEnabled(false);
    canvas->DrawOverlay(backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    // Only a is left, one quad of two triangles.
    EXPECT_EQ(backend.calls[0].vertices.size(), 6u);

    world->Find("b")->SetActive(true);
    world->Find("c")->GetComponent<engine::Image>()->SetEnabled(true);
    // The first draw's calls are dropped so that the counts below belong to the second alone.
    backend.calls.clear();
    canvas->DrawOverlay(backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    // Three quads with the same texture, none, end up in a single call.
    EXPECT_EQ(backend.calls[0].vertices.size(), 18u);
}

TEST_F(CanvasDraw, GroupAlphaAndButtonLooksTintTheWidgets) {
    // The group has no Image of its own, so the only call recorded below is the button's.
    GameObject& group = AddRect("group", {0.5f, 0.5f}, {0, 0}, {400, 400});
    group.GetComponent<engine::RectTransform>()->alpha = 0.5f;
    engine::Button& button = AddButton("button", {0.5f, 0.5f}, {0, 0}, {100, 100}, nullptr, &group);
    button.gameObject().GetComponent<engine::Image>()->color = {1, 1, 1, 0.8f};
    button.interactable = false;
    canvas->DrawOverlay(backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    const engine::Color drawn = backend.calls[0].vertices[0].color;
    EXPECT_FLOAT_EQ(drawn.r, button.disabledColor.r);
    // The image's own alpha, the button's disabled tint and the group's alpha multiply, and so a
    // parent's fade reaches its children.
    EXPECT_FLOAT_EQ(drawn.a, 0.8f * button.disabledColor.a * 0.5f);

    group.GetComponent<engine::RectTransform>()->alpha = 0.0f;
    backend.calls.clear();
    canvas->DrawOverlay(backend);
    // At zero alpha the widgets are left out entirely, not sent as invisible triangles.
    EXPECT_TRUE(backend.calls.empty()) << "a faded-out group is not drawn";
}

TEST_F(CanvasDraw, OnlyAnOpaqueUprightStripAllTheWayAcrossTheBottomCoversTheView) {
    GameObject& strip = AddRect("strip", {0.5f, 0}, {0, 0}, {0, 100});
    auto& place = *strip.GetComponent<engine::RectTransform>();
    place.anchorMin = {0, 0};
    // Anchors at both sides stretch the strip across the canvas, and sizeDelta.x is then added to
    // that width, so 0 means exactly full width.
    place.anchorMax = {1, 0};
    place.pivot = {0.5f, 0};
    place.sizeDelta = {0, 100};
    auto& fill = strip.AddComponent<engine::Image>();
    EXPECT_EQ(canvas->CoveredBottomRows({720, 1280}), 100);
    // A screen 360 wide is half the canvas width, so the 100 units cover 50 rows.
    EXPECT_EQ(canvas->CoveredBottomRows({360, 640}), 50) << "it scales with the canvas";

    // One way of breaking the cover, with the step that restores it. The functions hold references
    // to the strip and its components, so they act on the one strip shared by all cases.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"see-through", [&] { fill.color.a = 0.9f; }, [&] { fill.color.a = 1.0f; }},
        {"faded with its group", [&] { place.alpha = 0.5f; }, [&] { place.alpha = 1.0f; }},
        {"short of one edge", [&] { place.sizeDelta.x = -10.0f; },
         [&] { place.sizeDelta.x = 0.0f; }},
        {"above the bottom", [&] { place.anchoredPosition.y = 20.0f; },
         [&] { place.anchoredPosition.y = 0.0f; }},
        {"a sprite, which may have holes",
         [&] { fill.sprite = std::make_shared<engine::Texture>(2, 2); },
         [&] { fill.sprite.reset(); }},
        {"turned",
         [&] {
             strip.transform().SetLocalEulerAngles({0, 0, 10});
         },
         [&] {
             strip.transform().SetLocalEulerAngles({0, 0, 0});
         }},
        {"hidden", [&] { strip.SetActive(false); }, [&] { strip.SetActive(true); }},
    };
    for (const Case& c : cases) {
        // The count must fall to 0 and return to 100 straight after the undo, so an answer
        // remembered from an earlier call would fail, and no case affects the next.
        c.change();
        EXPECT_EQ(canvas->CoveredBottomRows({720, 1280}), 0) << c.name;
        c.undo();
        EXPECT_EQ(canvas->CoveredBottomRows({720, 1280}), 100) << "after " << c.name;
    }
}

TEST_F(CanvasDraw, TextIsPlacedByItsAlignmentAndScaledWithTheCanvas) {
    GameObject& label = AddRect("score", {0.5f, 0.5f}, {0, 0}, {600, 200});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "128";
    text.fontSize = 60;
    text.color = {0, 1, 0, 1};
    const glm::vec2 size = text.PreferredSize();
    // The preferred width is the font's own line width at this size, which the cases below use to
    // work out the expected left edge.
    EXPECT_FLOAT_EQ(size.x, engine::Font::Get().LineWidth("128", 60));

    struct Case {
        engine::TextAnchor anchor;
        float left;  // expected left of the ink, canvas units, roughly
        float top;   // expected top of the line box, from the top of the screen
    };
    // The rectangle spans x 60..660 and, from the top, y 540..740.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, 60, 540},
        {engine::TextAnchor::MiddleCenter, 360 - size.x / 2, 640 - 30},
        {engine::TextAnchor::LowerRight, 660 - size.x, 740 - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        text.alignment = c.anchor;
        // Both screens must give the same layout: at 1440 wide the scale is 2, and dividing the
        // measured pixels by it returns to canvas units.
        for (const glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(1440, 2560)}) {
            const float scale = float(screen.x) / 720.0f;
            backend.size = screen;
            backend.calls.clear();
            canvas->DrawOverlay(backend);
            ASSERT_EQ(backend.calls.size(), 1u);
            // The glyphs all come from the font's one atlas, so the whole word fits into a single
            // call.
            EXPECT_EQ(backend.calls[0].texture, engine::Font::Get().Atlas().get());
            EXPECT_EQ(backend.calls[0].vertices.size(), 18u) << "three glyphs";
            const auto [low, high] = Bounds(backend.calls[0].vertices);
            // The ink of a digit does not fill its advance exactly, so the left edge and the width
            // get wider tolerances than the baseline check.
            EXPECT_NEAR(low.x / scale, c.left, 6.0f);
            EXPECT_NEAR(high.x / scale - low.x / scale, size.x, 12.0f);
            // Digits stand on the baseline and reach close to the ascender.
            const float ascent = engine::Font::Get().Ascent(60);
            EXPECT_NEAR(high.y / scale, c.top + ascent, 1.5f);
            EXPECT_NEAR(low.y / scale, c.top + ascent - 0.73f * 60, 6.0f);
            EXPECT_EQ(backend.calls[0].vertices[0].color, text.color);
        }
    }
}

}  // namespace
