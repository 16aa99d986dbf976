/*
 * Turns UTF-8 text into positioned quads and sizes, using glyph metrics stored for size 1 and
 * multiplied by the requested size. Layout and Measure both split the text into lines and rely on
 * LineWidth, so alignment and measured width agree. Codepoints go through Find, which falls back
 * to the '?' glyph, so a font has to contain '?' before any text is looked up in it.
 */
#include "engine/render/Font.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr char32_t REPLACEMENT = U'?';

// Decodes one UTF-8 sequence at `at` and moves past it; broken bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    // Reads without a bounds check, so callers must pass `at` below text.size().
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    // Each continuation byte adds six bits: 0xC2 0xB0 starts with value 0x02 and ends as (0x02 <<
    // 6) | 0x30 = 0xB0, the degree sign. A byte that does not continue the sequence is left
    // unread, so the next call decodes it as a new lead.
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

// Calls visit(line) for each '\n'-separated line.
template <class F>
void ForEachLine(std::string_view text, F&& visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        visit(
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        // The check comes after the visit, so empty text still yields one empty line and "a\n"
        // yields "a" and then "".
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

}  // namespace

Font::~Font() = default;

const Font& Font::Get(bool bold) {
    static const std::unique_ptr<Font> regular = Load(REGULAR_PATH);
    if (!bold) {
        return *regular;
    }
    // Loaded only when bold is first asked for, so a game without bold text never reads that file.
    static const std::unique_ptr<Font> heavy = Load(BOLD_PATH);
    return *heavy;
}

void Font::AddGlyph(char32_t codepoint, const Glyph& glyph) {
    // The index is taken before the push, so it is the new glyph's slot. Adding a codepoint twice
    // redirects it to the later glyph.
    index[codepoint] = glyphs.size();
    glyphs.push_back(glyph);
}

const Font::Glyph& Font::Find(char32_t codepoint) const {
    if (auto it = index.find(codepoint); it != index.end()) {
        return glyphs[it->second];
    }
    // at() throws if '?' itself is absent, which is why FromTrueType refuses a face without it.
    return glyphs[index.at(REPLACEMENT)];
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (kerning.empty()) {
        return 0.0f;
    }
    // The key must be packed as FromTrueType packs it, left character in the high 32 bits.
    const auto it = kerning.find((uint64_t(left) << 32) | right);
    return it == kerning.end() ? 0.0f : it->second;
}

float Font::Advance(char32_t codepoint, float size) const {
    return Find(codepoint).advance * size;
}

float Font::LineWidth(std::string_view utf8Line, float size) const {
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8Line.size();) {
        const char32_t c = NextCodepoint(utf8Line, at);
        if (c == '\n') {
            break;
        }
        // Zero marks the start of the line, where there is no pair to kern.
        if (previous != 0) {
            width += Kerning(previous, c) * size;
        }
        width += Find(c).advance * size;
        previous = c;
    }
    return width;
}

// Advances the pen exactly as LineWidth does. A change to spacing in one has to be made in the
// other, or centred and right-aligned lines drift.
void Font::Layout(std::string_view utf8, float size, float align,
                  std::vector<GlyphQuad>& out) const {
    float baseline = 0.0f;
    ForEachLine(utf8, [&](std::string_view line) {
        float pen = -align * LineWidth(line, size);
        char32_t previous = 0;
        for (std::size_t at = 0; at < line.size();) {
            const char32_t c = NextCodepoint(line, at);
            if (previous != 0) {
                pen += Kerning(previous, c) * size;
            }
            const Glyph& glyph = Find(c);
            // Glyphs with an empty box, such as the space, give no quad but still move the pen
            // below.
            if (glyph.max.x > glyph.min.x && glyph.max.y > glyph.min.y) {
                const glm::vec2 origin{pen, baseline};
                out.push_back({origin + glyph.min * size, origin + glyph.max * size, glyph.uvMin,
                               glyph.uvMax});
            }
            pen += glyph.advance * size;
            previous = c;
        }
        baseline += LineHeight(size);
    });
}

glm::vec2 Font::Measure(std::string_view utf8, float size) const {
    float width = 0.0f;
    int lines = 0;
    ForEachLine(utf8, [&](std::string_view line) {
        width = std::max(width, LineWidth(line, size));
        ++lines;
    });
    // ForEachLine visits at least one line, so lines - 1 is not negative. Two lines of the
    // built-in font at size 9 measure 7 + 2 + 12 = 21 high.
    return {width, Ascent(size) + Descent(size) + float(lines - 1) * LineHeight(size)};
}

}  // namespace engine
