/*
 * Turns the fill settings into tinted triangles: one whole quad, or a partial shape from the two
 * fill builders.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"
#include "engine/math/MathUtil.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
    Widget::Fields(v);
    v("fillAmount", fillAmount, FieldRange{0, 1});
}

bool Image::CoversRect(const Color& tint) const {
    // A sprite may have see-through texels, so only plain colour qualifies. Colour alpha 1 under a
    // tint alpha of 0.5 gives 0.5, so what lies below must still be drawn.
    return !sprite && fillMethod == FillMethod::None && Tinted(tint).a >= 1.0f;
}

void Image::Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    const Color tinted = Tinted(paint.tint);
    switch (fillMethod) {
        case FillMethod::None:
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

}  // namespace engine
