#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    if (!texture) {
        return;
    }
    const glm::vec2 topLeft{uvRect.x, uvRect.y};
    AddQuad(out, paint.rect, topLeft, topLeft + glm::vec2(uvRect.z, uvRect.w), Tinted(paint.tint));
}

glm::vec4 CoveringUvRect(glm::vec2 textureSize, glm::vec2 rectSize) {
    if (!(textureSize.x > 0.0f && textureSize.y > 0.0f && rectSize.x > 0.0f && rectSize.y > 0.0f)) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    // Both as width over height: a wider texture loses its sides, a taller one its ends.
    const float texture = textureSize.x / textureSize.y;
    const float rect = rectSize.x / rectSize.y;
    if (texture > rect) {
        const float width = rect / texture;
        return {0.5f * (1.0f - width), 0.0f, width, 1.0f};
    }
    const float height = texture / rect;
    return {0.0f, 0.5f * (1.0f - height), 1.0f, height};
}

}  // namespace engine
