/*
 * Holds what the widgets share: their common fields, the tint product and the quad builder.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Fields.h"

namespace engine {

void Widget::Fields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

Color Widget::Tinted(const Color& tint) const {
    // Alpha multiplies like the colour channels: 0.8 under a tint of 0.5 gives 0.4.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void AddQuad(std::vector<Vertex2D>& out, const UiRect& rect, glm::vec2 uvTopLeft,
             glm::vec2 uvBottomRight, const Color& color) {
    const Vertex2D topLeft{{rect.min.x, rect.max.y}, uvTopLeft, color};
    const Vertex2D topRight{{rect.max.x, rect.max.y}, {uvBottomRight.x, uvTopLeft.y}, color};
    const Vertex2D bottomLeft{{rect.min.x, rect.min.y}, {uvTopLeft.x, uvBottomRight.y}, color};
    const Vertex2D bottomRight{{rect.max.x, rect.min.y}, uvBottomRight, color};
    // Both triangles run counter-clockwise with y up and share the diagonal from topLeft to
    // bottomRight.
    out.insert(out.end(), {topLeft, bottomLeft, bottomRight, topLeft, bottomRight, topRight});
}

}  // namespace engine
