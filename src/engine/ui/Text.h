#pragma once
// Text: a label drawn with the game's font (Font::Get) inside its rectangle.
//
// `fontSize` is in canvas units (the font's full height, descender to ascender). The block of
// lines is placed by `alignment`; lines are not wrapped and may run past the rectangle. '\n'
// starts a new line.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public ComponentT<Text, Widget> {
public:
    std::string text;
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    void Fields(FieldVisitor& v) override;

    void Build(const WidgetPaint& paint, std::vector<Vertex2D>& out) const override;
    [[nodiscard]] const Texture* DrawTexture() const override;

    // Width and height of the text in canvas units.
    [[nodiscard]] glm::vec2 PreferredSize() const;
    [[nodiscard]] const Font& GetFont() const;
};

}  // namespace engine
