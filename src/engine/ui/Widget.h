#pragma once
// Widget: something a canvas draws in its object's rectangle (Text, Image, RawImage).
//
// A widget draws only under a Canvas, while its object is active and the widget enabled, in the
// canvas's draw order: depth first through the hierarchy, a parent before its children, siblings
// in child order, and the widgets of one object in component order. Later draws lie on top.
//
// `raycastTarget` makes the widget catch the pointer: a press on it is "over UI" and does not
// reach what lies below, even when nothing handles it (a pop-up's backdrop). Buttons catch the
// pointer by themselves; texts and pictures do not unless asked.
//
// Texture coordinates: (0, 0) is the top left of a texture (its first row), (1, 1) its bottom
// right.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Texture;

// What a canvas hands a widget to draw with.
struct WidgetPaint {
    UiRect rect;             // the widget's own rectangle, in canvas units, y up
    Color tint{1, 1, 1, 1};  // multiplies the widget's colour (fades, pressed buttons)
};

class Widget : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = false;

    void Fields(FieldVisitor& v) override;

    // Appends triangles in the units of paint.rect; the canvas then scales, turns and places
    // them on the screen.
    virtual void Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const = 0;
    // The texture the triangles sample, or null for plain colour.
    [[nodiscard]] virtual const Texture* DrawTexture() const { return nullptr; }
    // Whether, at this tint, the triangles fill all of the rectangle with nothing showing
    // through, so what lies under it need not be drawn.
    [[nodiscard]] virtual bool CoversRect(const Color& tint) const {
        (void)tint;
        return false;
    }

protected:
    [[nodiscard]] Color Tinted(const Color& tint) const;
};

// Two triangles for a rectangle; uvTopLeft is the texture point at the rectangle's top left.
void AddQuad(std::vector<Vertex2D>& out, const UiRect& rect, glm::vec2 uvTopLeft,
             glm::vec2 uvBottomRight, const Color& color);

}  // namespace engine
