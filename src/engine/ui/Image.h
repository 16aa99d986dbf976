#pragma once
// Image: a rectangle in a colour, optionally showing a sprite texture, optionally filled only in
// part (count-downs and timers).
//
// Fill: with fillMethod Horizontal, `fillAmount` of the width is shown, growing from the left
// or right edge; with Radial360, a sector of `fillAmount` of a full turn is shown, starting at
// `radialOrigin` (the direction from the centre to that edge's middle) and sweeping clockwise or
// not. The angle is measured on the rectangle as if it were square, so a quarter fill shows one
// quarter of the rectangle. `fillAmount` is clamped to [0, 1].
#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/Widget.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };
enum class HorizontalOrigin { Left, Right };
enum class RadialOrigin { Bottom, Right, Top, Left };

class Image : public ComponentT<Image, Widget> {
public:
    std::shared_ptr<Texture> sprite;  // null: plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    HorizontalOrigin horizontalOrigin = HorizontalOrigin::Left;
    RadialOrigin radialOrigin = RadialOrigin::Top;
    bool clockwise = true;
    // Sliced: a sprite drawn for a rectangle of `sliceSpriteSize` units, whose corners,
    // `sliceBorder` units square, keep their size on a rectangle of any other size; its edges
    // stretch along themselves and its middle both ways, so one frame sprite fits any shape.
    // Off while either is zero, and with a fill.
    float sliceBorder = 0.0f;
    glm::vec2 sliceSpriteSize{0.0f};

    void Fields(FieldVisitor& v) override;

    void Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const override;
    [[nodiscard]] const Texture* DrawTexture() const override { return sprite.get(); }
    // A whole plain rectangle, opaque at this tint.
    [[nodiscard]] bool CoversRect(const Color& tint) const override;
};

// The fill shapes, for the image and its tests.
void BuildHorizontalFill(const UiRect& rect, float amount, HorizontalOrigin origin,
                         const Color& color, std::vector<Vertex2D>& out);
void BuildRadialFill(const UiRect& rect, float amount, RadialOrigin origin, bool clockwise,
                     const Color& color, std::vector<Vertex2D>& out);
// Nine quads: corners `border` units square (less on a rectangle too small for two), showing
// `uvBorder` of the texture each way from its corners.
void BuildSliced(const UiRect& rect, float border, glm::vec2 uvBorder, const Color& color,
                 std::vector<Vertex2D>& out);

}  // namespace engine
