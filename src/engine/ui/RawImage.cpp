/*
 * Draws the chosen part of a texture as one tinted quad and works out sizes that keep a picture's
 * proportions.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>

namespace engine {

void RawImage::Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    if (!texture) {
        return;
    }
    const glm::vec2 topLeft{uvRect.x, uvRect.y};
    AddQuad(out, paint.rect, topLeft, topLeft + glm::vec2(uvRect.z, uvRect.w), Tinted(paint.tint));
}

glm::vec2 FittedSize(glm::vec2 pictureSize, glm::vec2 bounds) {
    if (!(pictureSize.x > 0.0f && pictureSize.y > 0.0f)) {
        return bounds;
    }
    // The smaller ratio fits both axes: 200x100 in 100x100 takes 0.5, giving 100x50.
    return pictureSize * std::min(bounds.x / pictureSize.x, bounds.y / pictureSize.y);
}

}  // namespace engine
