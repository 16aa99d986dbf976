/*
 * Turns an image's settings into quads appended to the caller's vertex list. Build tints the
 * colour once and picks the shape by fillMethod; only the unfilled case looks at the slice
 * settings, else it draws one stretched quad.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/math/MathUtil.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
    Widget::Fields(v);
    v("fillAmount", fillAmount, FieldRange{0, 1});
}

bool Image::CoversRect(const Color& tint) const {
    // A sprite may have see-through texels, and a fill method counts as partial even at fillAmount
    // 1.
    return !sprite && fillMethod == FillMethod::None && Tinted(tint).a >= 1.0f;
}

void Image::Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    const Color tinted = Tinted(paint.tint);
    switch (fillMethod) {
        case FillMethod::None:
            if (sprite && sliceBorder > 0.0f && sliceSpriteSize.x > 0.0f &&
                sliceSpriteSize.y > 0.0f) {
                // A border of 12 on a 48 by 24 sprite gives texture borders of 0.25 and 0.5.
                BuildSliced(paint.rect, sliceBorder, glm::vec2(sliceBorder) / sliceSpriteSize,
                            tinted, out);
                return;
            }
            AddQuad(out, paint.rect, {0, 0}, {1, 1}, tinted);
            return;
        case FillMethod::Horizontal:
            BuildHorizontalFill(paint.rect, fillAmount, horizontalOrigin, tinted, out);
            return;
        case FillMethod::Radial360:
            BuildRadialFill(paint.rect, fillAmount, radialOrigin, clockwise, tinted, out);
            return;
    }
}

void BuildSliced(const UiRect& rect, float border, glm::vec2 uvBorder, const Color& color,
                 std::vector<Vertex2D>& out) {
    const glm::vec2 size = rect.Size();
    // On a 100 by 30 rectangle a border of 20 becomes 15, leaving the middle row no height;
    // uvBorder is not reduced, so corners shrink rather than crop.
    const float c = std::max(0.0f, std::min({border, size.x * 0.5f, size.y * 0.5f}));
    const float xs[] = {rect.min.x, rect.min.x + c, rect.max.x - c, rect.max.x};
    const float us[] = {0.0f, uvBorder.x, 1.0f - uvBorder.x, 1.0f};
    // Rows from the top, as the texture's rows run.
    const float ys[] = {rect.max.y, rect.max.y - c, rect.min.y + c, rect.min.y};
    const float vs[] = {0.0f, uvBorder.y, 1.0f - uvBorder.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // ys falls as row grows, so row + 1 holds the lower edge.
            const UiRect piece{{xs[column], ys[row + 1]}, {xs[column + 1], ys[row]}};
            AddQuad(out, piece, {us[column], vs[row]}, {us[column + 1], vs[row + 1]}, color);
        }
    }
}

}  // namespace engine
