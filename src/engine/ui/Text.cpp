#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Fractions of the rectangle where the block's reference point lies: x 0/0.5/1 for left,
// centre, right; y 1/0.5/0 for upper, middle, lower.
glm::vec2 AnchorPoint(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {float(index % 3) * 0.5f, 1.0f - float(index / 3) * 0.5f};
}

}  // namespace

void Text::Fields(FieldVisitor& v) {
    Widget::Fields(v);
    v("text", text);
    v("fontSize", fontSize, FieldRange{0, 1000});
    v("alignment", alignment);
    const int anchor = static_cast<int>(alignment);
    v.Check(anchor >= 0 && anchor <= 8, "alignment", "an alignment from 0 (upper left) to 8",
            std::to_string(anchor));
    v("bold", bold);
}

const Font& Text::GetFont() const {
    return Font::Get(bold);
}

const Texture* Text::DrawTexture() const {
    return GetFont().Atlas().get();
}

glm::vec2 Text::PreferredSize() const {
    return GetFont().Measure(text, fontSize);
}

void Text::Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const {
    if (text.empty()) {
        return;
    }
    const Font& font = GetFont();
    const float size = fontSize;
    const glm::vec2 block = font.Measure(text, size);
    const glm::vec2 anchor = AnchorPoint(alignment);
    const glm::vec2 point = paint.rect.At(anchor);
    // The block's top edge: at the point for upper, half the block above it for middle, ...
    const float top = point.y + block.y * (1.0f - anchor.y);
    const glm::vec2 pen{point.x, top - font.Ascent(size)};

    static thread_local std::vector<GlyphQuad> quads;
    quads.clear();
    font.Layout(text, size, anchor.x, quads);
    const Color tinted = Tinted(paint.tint);
    for (const GlyphQuad& q : quads) {
        // Layout runs y-down from the baseline; the screen here runs y up.
        const UiRect rect{{pen.x + q.min.x, pen.y - q.max.y}, {pen.x + q.max.x, pen.y - q.min.y}};
        AddQuad(out, rect, q.uvMin, q.uvMax, tinted);
    }
}

}  // namespace engine
