// The stand-in font when no TrueType file can be used: stb_easy_font's segment glyphs,
// rasterized once into an atlas so they draw like any other font.
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <array>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// stb_easy_font draws on a grid: capitals 7 units above the baseline, descenders 2 below,
// lines 12 apart, no glyph wider than 7.
constexpr float ASCENT_UNITS = 7.0f;
constexpr float SPAN_UNITS = 9.0f;
constexpr float LINE_UNITS = 12.0f;
// Quad corners are scaled by this whole number, so each grid unit fills an exact 4 by 4 block of
// pixels.
constexpr int PIXELS_PER_UNIT = 4;
// Seven units of width or nine of height, plus the one-unit inset added to cellX and cellY, still
// fit in ten, so neighbouring glyphs do not overlap.
constexpr int CELL_UNITS = 10;
constexpr int COLUMNS = 16;
constexpr int FIRST = 32;
constexpr int COUNT = 95;

// Matches the 16-byte vertex that stb_easy_font_print writes; changing the fields or their order
// would misread its output.
struct EasyVertex {
    float x, y, z;
    unsigned char color[4];
};

}  // namespace

std::unique_ptr<Font> Font::BuiltIn() {
    std::unique_ptr<Font> font(new Font());
    font->builtIn = true;
    // Dividing by the 9-unit span makes ascent and descent add up to 1 (7/9 and 2/9), as `size`
    // requires; the line height becomes 12/9, about 1.33.
    font->ascent = ASCENT_UNITS / SPAN_UNITS;
    font->descent = (SPAN_UNITS - ASCENT_UNITS) / SPAN_UNITS;
    font->lineHeight = LINE_UNITS / SPAN_UNITS;

    constexpr int cell = CELL_UNITS * PIXELS_PER_UNIT;
    // Rounds up so a partly filled last row gets space: (95 + 15) / 16 = 6 rows, giving an atlas
    // of 640 by 240 pixels.
    constexpr int rows = (COUNT + COLUMNS - 1) / COLUMNS;
    font->atlas = std::make_shared<Texture>(COLUMNS * cell, rows * cell);
    Texture& atlas = *font->atlas;
    atlas.smooth = false;  // crisp blocks
    // Colour is white everywhere, so alpha alone shapes the glyph and the text tint shows
    // unchanged.
    for (std::size_t p = 0; p < atlas.pixels.size(); p += 4) {
        atlas.pixels[p] = atlas.pixels[p + 1] = atlas.pixels[p + 2] = 255;
    }
    const glm::vec2 atlasSize{float(atlas.width), float(atlas.height)};

    std::array<EasyVertex, 256> quads{};
    for (int i = 0; i < COUNT; ++i) {
        char text[2] = {char(FIRST + i), 0};
        const int count = stb_easy_font_print(0, 0, text, nullptr, quads.data(), sizeof(quads));
        // 'A' is 65, so i = 33 lands in column 1, row 2, and its drawing starts at pixel (44, 84).
        const int cellX = (i % COLUMNS) * cell + PIXELS_PER_UNIT;
        const int cellY = (i / COLUMNS) * cell + PIXELS_PER_UNIT;
        // Inverted limits, so the first quad replaces both. They stay meaningless when there are
        // no quads, hence the count check below.
        glm::vec2 low{1e9f};
        glm::vec2 high{-1e9f};
        // Four vertices make a quad; the first and third are opposite corners, enough to recover
        // the rectangle.
        for (int q = 0; q < count * 4; q += 4) {
            const glm::vec2 a{quads[q].x, quads[q].y};
            const glm::vec2 b{quads[q + 2].x, quads[q + 2].y};
            const glm::ivec2 from = glm::ivec2(glm::min(a, b)) * PIXELS_PER_UNIT;
            const glm::ivec2 to = glm::ivec2(glm::max(a, b)) * PIXELS_PER_UNIT;
            for (int y = from.y; y < to.y; ++y) {
                for (int x = from.x; x < to.x; ++x) {
                    atlas.pixels[(std::size_t(cellY + y) * atlas.width + cellX + x) * 4 + 3] = 255;
                }
            }
            low = glm::min(low, glm::min(a, b));
            high = glm::max(high, glm::max(a, b));
        }
        Glyph glyph;
        glyph.advance = float(stb_easy_font_width(text)) / SPAN_UNITS;
        if (count > 0) {
            // The glyph is printed with its top at y = 0, so subtracting 7 puts the baseline at 0:
            // a capital spanning 0 to 7 runs from -7/9 to 0, with y down.
            const glm::vec2 baseline{0.0f, ASCENT_UNITS};
            glyph.min = (low - baseline) / SPAN_UNITS;
            glyph.max = (high - baseline) / SPAN_UNITS;
            glyph.uvMin = (glm::vec2(cellX, cellY) + low * float(PIXELS_PER_UNIT)) / atlasSize;
            glyph.uvMax = (glm::vec2(cellX, cellY) + high * float(PIXELS_PER_UNIT)) / atlasSize;
        }
        font->AddGlyph(char32_t(FIRST + i), glyph);
    }
    return font;
}

}  // namespace engine
