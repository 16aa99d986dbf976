// The labels a player can read: where their letters lie, and which ones a card drawn over them
// hides.
#include "ui/ScreenTexts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;

// Anchors the object to the middle of its parent, so position is an offset from there with y
// counting upwards.
GameObject& Placed(engine::World& world, const char* name, GameObject& parent, glm::vec2 position,
                   glm::vec2 size) {
    GameObject& object = world.CreateObject(name, &parent.transform());
    object.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, position, size);
    return object;
}

TEST(ScreenTexts, ACardDrawnWhollyOverALabelHidesItAndShadowsAreNoLabels) {
    // Faint: the label itself drawn as a shadow is.
    enum class Over { Nothing, Shade, Card, HalfCard, FadedGroup, Faint };
    struct Case {
        Over over;
        bool listed;
    };
    // A fresh world for each case keeps one case's cover from hiding the next case's label.
    for (const Case c :
         {Case{Over::Nothing, true}, Case{Over::Shade, true}, Case{Over::Card, false},
          Case{Over::HalfCard, true}, Case{Over::FadedGroup, false}, Case{Over::Faint, false}}) {
        SCOPED_TRACE(static_cast<int>(c.over));
        testing_support::TestWorld world;
        world->Service<engine::RenderWorld>().SetScreenSize({720, 1280});
        GameObject& root = world->CreateObject("Screen");
        root.AddComponent<engine::Canvas>();
        GameObject& group = Placed(*world, "Group", root, {0, 0}, {720, 1280});
        GameObject& labelObject = Placed(*world, "Score", group, {0, 200}, {400, 200});
        auto& label = labelObject.AddComponent<engine::Text>();
        label.text = "42";
        label.fontSize = 100.0f;
        if (c.over == Over::Faint) {
            label.color.a = 0.35f;
        } else if (c.over == Over::FadedGroup) {
            // The label's own colour stays opaque here: the group's alpha alone has to take it off
            // the list.
            group.GetComponent<engine::RectTransform>()->alpha = 0.0f;
        } else if (c.over != Over::Nothing) {
            // The label's box spans x -200 to 200. The full card spans -250 to 250 and y 50 to
            // 350, so it holds the whole box. The half card spans 0 to 200, which leaves the left
            // half of the letters in sight.
            const bool half = c.over == Over::HalfCard;
            // The cover is a child of the root made after the group, not a child of the group, so
            // it is drawn over the label.
            GameObject& cover = Placed(*world, "Cover", root, {half ? 100.0f : 0.0f, 200},
                                       {half ? 200.0f : 500.0f, 300});
            cover.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.3f,
                                                         c.over == Over::Shade ? 0.6f : 1.0f};
        }
        const nlohmann::json texts = game::VisibleTextsJson(*world);
        // Fatal on a wrong count, because the checks below index the first entry.
        ASSERT_EQ(texts.size(), c.listed ? 1u : 0u);
        if (!c.listed) {
            continue;
        }
        // The name is the path below the canvas object, so "Screen" is not part of it.
        EXPECT_EQ(texts[0]["name"], "Group/Score");
        EXPECT_EQ(texts[0]["text"], "42");
        // The letters' block, centred in the label's box 200 units above the middle, in window
        // pixels from the top.
        const auto& rect = texts[0]["rect"];
        const glm::vec2 block = label.PreferredSize();
        // At 720x1280 the middle is 360,640, and 200 units up from there is 640 - 200 = 440 from
        // the top.
        EXPECT_NEAR(rect[0].get<float>(), 360.0f - block.x * 0.5f, 1.0f);
        EXPECT_NEAR(rect[1].get<float>(), 440.0f - block.y * 0.5f, 1.0f);
        EXPECT_NEAR(rect[2].get<float>(), block.x, 1.0f);
        EXPECT_NEAR(rect[3].get<float>(), block.y, 1.0f);
    }
}

}  // namespace
