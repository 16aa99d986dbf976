#include "ui/ScreenTexts.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Fractions of the rectangle where a text block's reference point lies, as Text places it.
glm::vec2 BlockAnchor(engine::TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {float(index % 3) * 0.5f, 1.0f - float(index / 3) * 0.5f};
}

// The letters' block of a label in drawable pixels (y up).
engine::UiRect LetterBounds(const engine::UiNode& node, const engine::Text& label) {
    const glm::vec2 block = label.PreferredSize();
    const glm::vec2 anchor = BlockAnchor(label.alignment);
    const glm::vec2 point = node.rect.At(anchor);
    const glm::vec2 min = point - block * anchor;
    engine::UiNode letters = node;
    letters.rect = {min, min + block};
    return letters.ScreenBounds();
}

float TintAlpha(const engine::UiNode& node) {
    float alpha = node.alpha;
    if (const auto* button = node.object->GetComponent<engine::Button>();
        button && button->enabled()) {
        alpha *= button->Tint().a;
    }
    return alpha;
}

// Whether nothing shows through the node's drawing: a plain or pictured card of full opacity, or
// a widget that says it fills its rectangle.
bool IsOpaque(const engine::UiNode& node) {
    const float alpha = TintAlpha(node);
    for (const auto& component : node.object->Components()) {
        const auto* widget = dynamic_cast<const engine::Widget*>(component.get());
        if (!widget || !widget->enabled()) {
            continue;
        }
        const auto* image = dynamic_cast<const engine::Image*>(widget);
        if (image && image->fillMethod == engine::FillMethod::None &&
            image->color.a * alpha >= 1.0f) {
            return true;
        }
        if (widget->CoversRect({1, 1, 1, alpha})) {
            return true;
        }
    }
    return false;
}

bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// Many labels are called "Caption" or "Glyph": their parent's name tells which button they are on.
std::string LabelName(const engine::GameObject& object) {
    const engine::Transform* parent = object.transform().Parent();
    return parent ? parent->gameObject().name + "/" + object.name : object.name;
}

struct Drawn {
    ScreenText text;
    engine::UiRect bounds;
};

}  // namespace

std::vector<ScreenText> VisibleTexts(const engine::World& world) {
    std::vector<const engine::Canvas*> canvases;
    world.ForEachObject([&](engine::GameObject& object) {
        const auto* canvas = object.GetComponent<engine::Canvas>();
        if (canvas && canvas->enabled() && object.activeInHierarchy()) {
            canvases.push_back(canvas);
        }
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder < b->sortingOrder;
    });

    std::vector<Drawn> drawn;
    for (const engine::Canvas* canvas : canvases) {
        const glm::ivec2 screen = canvas->ScreenSize();
        canvas->Walk(screen, [&](const engine::UiNode& node) {
            if (node.alpha <= 0.0f) {
                return;
            }
            // A card drawn later hides the labels it lies wholly over.
            if (IsOpaque(node)) {
                const engine::UiRect cover = node.ScreenBounds();
                std::erase_if(drawn, [&](const Drawn& d) { return Inside(d.bounds, cover); });
            }
            const auto* label = node.object->GetComponent<engine::Text>();
            // Drawn at under half strength, a label is a shadow or on its way in or out.
            if (!label || !label->enabled() || label->text.empty() ||
                label->color.a * node.alpha < 0.5f) {
                return;
            }
            const engine::UiRect bounds = LetterBounds(node, *label);
            const glm::vec2 size = bounds.Size();
            // Canvas pixels run y up from the bottom; the report's from the top.
            drawn.push_back({{LabelName(*node.object), label->text, bounds.min.x,
                              static_cast<float>(screen.y) - bounds.max.y, size.x, size.y},
                             bounds});
        });
    }
    std::vector<ScreenText> texts;
    texts.reserve(drawn.size());
    for (Drawn& d : drawn) {
        texts.push_back(std::move(d.text));
    }
    return texts;
}

nlohmann::json VisibleTextsJson(const engine::World& world) {
    nlohmann::json texts = nlohmann::json::array();
    for (const ScreenText& t : VisibleTexts(world)) {
        texts.push_back(
            {{"name", t.name},
             {"text", t.text},
             {"rect",
              {std::lround(t.x), std::lround(t.y), std::lround(t.width), std::lround(t.height)}}});
    }
    return texts;
}

}  // namespace game
