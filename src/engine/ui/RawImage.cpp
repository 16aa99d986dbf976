/*
 * Draws one tinted quad over the whole rectangle, sampling the part of the texture chosen by
 * uvRect.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    if (!texture) {
        return;
    }
    const glm::vec2 topLeft{uvRect.x, uvRect.y};
    // A uvRect of {0.25, 0, 0.5, 1} spans u from 0.25 to 0.75.
    AddQuad(out, paint.rect, topLeft, topLeft + glm::vec2(uvRect.z, uvRect.w), Tinted(paint.tint));
}

}  // namespace engine
