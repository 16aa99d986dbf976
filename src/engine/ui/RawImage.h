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

// The uvRect that fills a rectangle of `rectSize` with the middle of a texture of `textureSize`
// without stretching it: the largest part of the texture with the rectangle's proportions, the
// rest cut evenly from both sides. Without a size to go by, the whole texture.
[[nodiscard]] glm::vec4 CoveringUvRect(glm::vec2 textureSize, glm::vec2 rectSize);

}  // namespace engine
