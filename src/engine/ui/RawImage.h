#pragma once
// RawImage: a picture showing a texture (the screenshot on the game-over screen), tinted by its
// colour. `uvRect` picks the part of the texture shown: x, y of its top-left corner, then width
// and height, as fractions of the texture. Without a texture nothing is drawn.
#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/Widget.h"

namespace engine {

class RawImage : public ComponentT<RawImage, Widget> {
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const override;
    [[nodiscard]] const Texture* DrawTexture() const override { return texture.get(); }
};

// The largest size with the proportions of `pictureSize` that fits in `bounds`: a picture shown
// whole and unstretched. Without a size to go by, `bounds`.
[[nodiscard]] glm::vec2 FittedSize(glm::vec2 pictureSize, glm::vec2 bounds);

}  // namespace engine
