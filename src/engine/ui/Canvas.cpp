#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWorld.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// Canvas units to pixels: pixels = offset + scale * units.
struct Mapping {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    [[nodiscard]] glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
    // Then scales by `k` about `pivot` (in units) before mapping.
    [[nodiscard]] Mapping About(glm::vec2 pivot, glm::vec2 k) const {
        return {offset + scale * (pivot - k * pivot), scale * k};
    }
    [[nodiscard]] UiRect Apply(const UiRect& r) const {
        const glm::vec2 a = Apply(r.min);
        const glm::vec2 b = Apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

void VisitTree(GameObject& object, const UiRect& parentRect, const Mapping& parentMap,
               float parentAlpha, bool root, const std::function<void(const UiNode&)>& visit) {
    if (!object.activeSelf() || (!root && object.GetComponent<Canvas>() != nullptr)) {
        return;
    }
    const RectTransform* layout = root ? nullptr : object.GetComponent<RectTransform>();
    const UiRect rect = layout ? layout->Resolve(parentRect) : parentRect;
    Mapping map = parentMap;
    float alpha = parentAlpha;
    if (!root) {
        const glm::vec2 pivot = rect.At(layout ? layout->pivot : glm::vec2(0.5f));
        map = parentMap.About(pivot, glm::vec2(object.transform().localScale));
        alpha *= layout ? layout->alpha : 1.0f;
    }
    visit(UiNode{&object, map.Apply(rect), std::abs(map.scale.y), alpha});
    for (Transform* child : object.transform().Children()) {
        VisitTree(child->gameObject(), rect, map, alpha, false, visit);
    }
}

Button* EnabledButton(const GameObject& object) {
    Button* button = object.GetComponent<Button>();
    return button && button->enabled() ? button : nullptr;
}

}  // namespace

bool CatchesPointer(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->enabled()) {
            continue;
        }
        if (dynamic_cast<const Button*>(component.get())) {
            return true;
        }
        if (const auto* widget = dynamic_cast<const Widget*>(component.get())) {
            if (widget->raycastTarget) {
                return true;
            }
        }
    }
    return false;
}

float Canvas::ScaleFor(glm::ivec2 screen) {
    const glm::vec2 size = glm::max(glm::vec2(screen), glm::vec2(1.0f));
    return std::min(size.x / REFERENCE_SIZE.x, size.y / REFERENCE_SIZE.y);
}

glm::vec2 Canvas::SizeFor(glm::ivec2 screen) {
    return glm::max(glm::vec2(screen), glm::vec2(1.0f)) / ScaleFor(screen);
}

bool Canvas::IsPointerOverWidget() {
    World& world = World::Current();
    return world.Service<UiWorld>().HitTest(world) != nullptr;
}

bool Canvas::PressBeganOverWidget() {
    return World::Current().Service<UiWorld>().PressBeganOverWidget(World::Current());
}

void Canvas::OnEnable() {
    RenderWorld::Of(*this).AddOverlay(*this);
    gameObject().world().Service<UiWorld>().Add(*this);
}

void Canvas::OnDisable() {
    RenderWorld::Of(*this).RemoveOverlay(*this);
    gameObject().world().Service<UiWorld>().Remove(*this);
}

void Canvas::Update() {
    gameObject().world().Service<UiWorld>().ProcessPointer(gameObject().world());
}

glm::ivec2 Canvas::ScreenSize() const {
    return RenderWorld::Of(*this).ScreenSize();
}

void Canvas::Walk(glm::ivec2 screen, const std::function<void(const UiNode&)>& visit) const {
    const float scale = ScaleFor(screen);
    const UiRect whole{{0.0f, 0.0f}, SizeFor(screen)};
    VisitTree(gameObject(), whole, Mapping{{0.0f, 0.0f}, glm::vec2(scale)}, 1.0f, true, visit);
}

GameObject* Canvas::HitTest(glm::vec2 point, glm::ivec2 screen) const {
    GameObject* top = nullptr;
    Walk(screen, [&](const UiNode& node) {
        if (node.alpha > 0.0f && node.rect.Contains(point) && CatchesPointer(*node.object)) {
            top = node.object;
        }
    });
    return top;
}

std::optional<UiRect> Canvas::ScreenRect(const GameObject& object, glm::ivec2 screen) const {
    std::optional<UiRect> found;
    Walk(screen, [&](const UiNode& node) {
        if (node.object == &object) {
            found = node.rect;
        }
    });
    return found;
}

void Canvas::Flush(RenderBackend& backend, int screenHeight) {
    if (batch.empty()) {
        return;
    }
    for (Vertex2D& v : batch) {
        v.position.y = float(screenHeight) - v.position.y;
    }
    backend.Draw2D(batchTexture, batch);
    batch.clear();
}

void Canvas::DrawOverlay(RenderBackend& backend) {
    const glm::ivec2 screen = backend.DrawableSize();
    batch.clear();
    batchTexture = nullptr;
    Walk(screen, [&](const UiNode& node) {
        if (node.alpha <= 0.0f) {
            return;
        }
        Color tint{1, 1, 1, 1};
        if (const Button* button = EnabledButton(*node.object)) {
            tint = button->Tint();
        }
        tint.a *= node.alpha;
        const WidgetPaint paint{node.rect, node.pixelsPerUnit, tint};
        for (const auto& component : node.object->Components()) {
            const auto* widget = dynamic_cast<const Widget*>(component.get());
            if (!widget || !widget->enabled()) {
                continue;
            }
            const Texture* texture = widget->DrawTexture();
            if (texture != batchTexture) {
                Flush(backend, screen.y);
                batchTexture = texture;
            }
            widget->Build(paint, batch);
        }
    });
    Flush(backend, screen.y);
}

}  // namespace engine
