#pragma once
// Font: a TrueType face baked once into a glyph atlas, for widget texts and 3D texts.
//
// Font::Get(bold) gives DejaVu Sans (or DejaVu Sans Bold) from Debian's fonts-dejavu-core,
// loaded on first use and kept for the run. The atlas holds printable ASCII and a few symbols
// (see SYMBOLS in Font.cpp); any other character draws as '?'. When a font file is missing or
// is not a font, one warning line names the file and the package, and a built-in block font
// stands in, so text always shows.
//
// Sizes: `size` is the height from the lowest descender to the highest ascender, in whatever
// unit the caller draws in (pixels for widgets, world units for 3D text). Layout runs y-down:
// the pen starts at (0, 0) on the first line's baseline, x grows to the right, y downward, and
// each further line sits LineHeight(size) lower.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

// One glyph placed by Layout.
struct GlyphQuad {
    glm::vec2 min;    // top-left corner, relative to the pen origin (y down)
    glm::vec2 max;    // bottom-right corner
    glm::vec2 uvMin;  // atlas coordinates of `min` (0, 0 = top-left of the atlas)
    glm::vec2 uvMax;  // atlas coordinates of `max`
};

class Font {
public:
    // Pixel height the TrueType atlas is baked at; larger texts are scaled up from it.
    static constexpr float BAKE_HEIGHT = 64.0f;
    static constexpr const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The game's font, loaded on first use (a failure is logged once per face).
    [[nodiscard]] static const Font& Get(bool bold = false);
    // Loads a TrueType file; on failure logs one warning and returns the built-in block font.
    [[nodiscard]] static std::unique_ptr<Font> Load(const std::string& path);
    // The built-in block font alone (ASCII only, blocky but readable).
    [[nodiscard]] static std::unique_ptr<Font> BuiltIn();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // White glyphs whose alpha is their coverage; draw them tinted with the text colour.
    [[nodiscard]] const std::shared_ptr<Texture>& Atlas() const { return atlas; }
    [[nodiscard]] bool IsBuiltIn() const { return builtIn; }
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const { return index.contains(codepoint); }

    [[nodiscard]] float Ascent(float size) const { return ascent * size; }    // above baseline
    [[nodiscard]] float Descent(float size) const { return descent * size; }  // below baseline
    [[nodiscard]] float LineHeight(float size) const { return lineHeight * size; }
    // Pen advance of one character, without kerning.
    [[nodiscard]] float Advance(char32_t codepoint, float size) const;

    // Appends one quad per visible glyph of the UTF-8 text. '\n' starts a new line; each line
    // is shifted left by `align` times its own width (0 left, 0.5 centred, 1 right of x = 0).
    void Layout(std::string_view utf8, float size, float align, std::vector<GlyphQuad>& out) const;
    // Width of the widest line; height from the first line's ascender to the last's descender.
    [[nodiscard]] glm::vec2 Measure(std::string_view utf8, float size) const;
    [[nodiscard]] float LineWidth(std::string_view utf8Line, float size) const;

private:
    // Metrics are stored for a size of 1.
    struct Glyph {
        // Zero for glyphs that draw nothing (space): glm leaves vectors uninitialized.
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };

    Font() = default;
    static std::unique_ptr<Font> FromTrueType(std::span<const unsigned char> data,
                                              std::string& problem);
    void AddGlyph(char32_t codepoint, const Glyph& glyph);
    [[nodiscard]] const Glyph& Find(char32_t codepoint) const;
    [[nodiscard]] float Kerning(char32_t left, char32_t right) const;

    std::shared_ptr<Texture> atlas;
    std::vector<Glyph> glyphs;
    std::unordered_map<char32_t, std::size_t> index;
    std::unordered_map<uint64_t, float> kerning;  // (left << 32 | right) -> offset at size 1
    float ascent = 0.8f;
    float descent = 0.2f;
    float lineHeight = 1.2f;
    bool builtIn = false;
};

}  // namespace engine
