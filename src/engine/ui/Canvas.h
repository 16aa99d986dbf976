#pragma once
// Canvas: the root of a tree of widgets, laid out in reference units and drawn over the 3D view.
//
// Scale rule: the canvas is 720x1280 reference units scaled uniformly by the largest factor at
// which the whole reference area still fits the drawable size, min(width / 720, height / 1280)
// pixels per unit. The canvas rectangle then covers the whole drawable area, so it is 720 units
// wide and taller than 1280 on a narrower screen, or 1280 units tall and wider than 720 on a
// broader one; widgets anchored to an edge stay on that edge, and a layout made for 720x1280
// always fits. Canvas units run y up from the bottom left, like the pointer's pixels.
//
// The canvas draws the widgets of its object and of everything below it (see Widget.h for the
// order) once per frame as an overlay of the RenderWorld, while it is enabled on an active
// object; a canvas lower in the tree draws itself instead. Canvases draw by `sortingOrder`
// (higher on top; read when the canvas is enabled), then in the order they were enabled, the
// later one on top. Layers that must stay above every screen (ads) use a high sorting order.
//
// Pointer: hit tests go in reverse draw order, across every enabled canvas of the World, and
// find the topmost object that catches the pointer (an enabled Button, or a widget with
// raycastTarget) with the pointer inside its rectangle and a group alpha above 0. Canvases run
// their Update early (ExecutionOrder -1000) and there, once per frame, press and click the
// buttons (Button.h).
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Texture;

// One object of a canvas tree as laid out for a drawable size.
struct UiNode {
    GameObject* object = nullptr;
    UiRect rect;            // its own rectangle, in canvas units before its scale and turn
    glm::mat3 toScreen{1};  // from those units to drawable pixels (y up)
    float alpha = 1.0f;     // product of the RectTransform alphas down to this object

    [[nodiscard]] glm::vec2 ToScreen(glm::vec2 p) const {
        return glm::vec2(toScreen * glm::vec3(p, 1));
    }
    // Whether a point in drawable pixels falls inside the (scaled, turned) rectangle.
    [[nodiscard]] bool Contains(glm::vec2 screenPoint) const;
    // The smallest upright rectangle in drawable pixels holding the drawn rectangle.
    [[nodiscard]] UiRect ScreenBounds() const;
};

class Canvas final : public ComponentT<Canvas>, public Overlay {
public:
    static constexpr glm::vec2 REFERENCE_SIZE{720.0f, 1280.0f};

    int sortingOrder = 0;

    // Pixels per reference unit for a drawable size.
    [[nodiscard]] static float ScaleFor(glm::ivec2 screen);
    // The canvas rectangle's size in reference units for a drawable size.
    [[nodiscard]] static glm::vec2 SizeFor(glm::ivec2 screen);

    // Is the pointer now over something that catches it, on any canvas of the current World?
    // Gameplay steering asks this so that touches on buttons do not steer.
    [[nodiscard]] static bool IsPointerOverWidget();
    // Did the pointer's current press (held, or released in this frame) begin over a widget?
    [[nodiscard]] static bool PressBeganOverWidget();

    [[nodiscard]] int ExecutionOrder() const override { return -1000; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void DrawOverlay(RenderBackend& backend) override;
    [[nodiscard]] int CoveredBottomRows(glm::ivec2 screen) const override;
    [[nodiscard]] int OverlayOrder() const override { return sortingOrder; }

    // Visits the visible objects of this canvas in draw order.
    void Walk(glm::ivec2 screen, const std::function<void(const UiNode&)>& visit) const;
    // The topmost object of this canvas that catches a point (drawable pixels, y up), or null.
    [[nodiscard]] GameObject* HitTest(glm::vec2 point, glm::ivec2 screen) const;
    // Where an object of this canvas is drawn (upright bounds), if it is visible.
    [[nodiscard]] std::optional<UiRect> ScreenRect(const GameObject& object,
                                                   glm::ivec2 screen) const;
    // The drawable size of the last frame.
    [[nodiscard]] glm::ivec2 ScreenSize() const;

private:
    void Flush(RenderBackend& backend, int screenHeight);

    std::vector<Vertex2D> batch;
    const Texture* batchTexture = nullptr;
    // Set while DrawOverlay walks the widgets.
    RenderBackend* drawBackend = nullptr;
    glm::ivec2 drawScreen{0};
};

// Whether an object catches the pointer: an enabled Button, or an enabled raycast target.
[[nodiscard]] bool CatchesPointer(const GameObject& object);

}  // namespace engine
