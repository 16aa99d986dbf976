#pragma once
// The drawings of the house ads, as widgets drawn with plain triangles in their rectangles:
//
//   HouseAdScene   the video: sky, sun and clouds, water, a staircase climbing into the
//                  distance and the character hopping up it, coins spinning on the stairs
//   HouseAdIcon    the banner's icon: three stairs and the hopping character
//   Gradient       a rectangle shading from one colour at the top to another at the bottom
//   CountdownRing  a ring filled clockwise from the top by `fill`
//
// The scene and the icon move with `time` (seconds), set by whoever plays them.
#include "engine/ui/Widget.h"

namespace game {

class HouseAdScene : public engine::ComponentT<HouseAdScene, engine::Widget> {
public:
    float time = 0.0f;
    void Build(const engine::WidgetPaint& paint, std::vector<engine::Vertex2D>& out) const override;
    // Its sky and its water fill the whole rectangle.
    [[nodiscard]] bool CoversRect(const engine::Color& tint) const override;
};

class HouseAdIcon : public engine::ComponentT<HouseAdIcon, engine::Widget> {
public:
    float time = 0.0f;
    void Build(const engine::WidgetPaint& paint, std::vector<engine::Vertex2D>& out) const override;
};

class Gradient : public engine::ComponentT<Gradient, engine::Widget> {
public:
    engine::Color top{1, 1, 1, 1};
    engine::Color bottom{1, 1, 1, 1};
    void Build(const engine::WidgetPaint& paint, std::vector<engine::Vertex2D>& out) const override;
    [[nodiscard]] bool CoversRect(const engine::Color& tint) const override;
};

class CountdownRing : public engine::ComponentT<CountdownRing, engine::Widget> {
public:
    float fill = 1.0f;
    float thickness = 10.0f;
    engine::Color track{0, 0, 0, 0.35f};
    void Build(const engine::WidgetPaint& paint, std::vector<engine::Vertex2D>& out) const override;
};

}  // namespace game
