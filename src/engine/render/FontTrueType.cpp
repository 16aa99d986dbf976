// Loading a TrueType face and baking its glyph atlas with stb_truetype (the compiled
// implementation comes from Debian's libstb).
#include <stb/stb_truetype.h>

#include <array>
#include <optional>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr char32_t FIRST_ASCII = 32;
constexpr int ASCII_COUNT = 95;  // ' ' through '~'
// Symbols the screens may want beyond ASCII: © ° · × • … ← → ★ ♥ ♪ ✓
constexpr std::array<int, 12> SYMBOLS = {0x00A9, 0x00B0, 0x00B7, 0x00D7, 0x2022, 0x2026,
                                         0x2190, 0x2192, 0x2605, 0x2665, 0x266A, 0x2713};
constexpr int PADDING = 2;  // keeps linear filtering from bleeding between glyphs
// The atlas is a few texels over a power of two on each side, as the sprites and the renderer's
// white texture are: a software rasterizer builds a pipeline for each kind of texture on its
// first draw, and a cold start waits for every one before the first frame shows.
constexpr int NPOT_MARGIN = 4;

// Font files store numbers big-endian: bytes 00 01 00 00 read as 0x00010000. The caller makes sure
// four bytes exist at `at`.
uint32_t ReadU32(std::span<const unsigned char> d, std::size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
           d[at + 3];
}

// stb_truetype trusts its input; check the table directory lies inside the file first, so a
// truncated or foreign file is refused instead of read past its end.
bool TableDirectoryFits(std::span<const unsigned char> data) {
    // The fixed header takes 12 bytes, with the table count in bytes 4 and 5.
    if (data.size() < 12) {
        return false;
    }
    const uint32_t version = ReadU32(data, 0);
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */ &&
        version != 0x4F54544Fu /* 'OTTO' */) {
        return false;
    }
    // A count of 19 needs 12 + 16 * 19 = 316 bytes, which must be present before the loop below
    // reads any entry.
    const std::size_t tables = (std::size_t(data[4]) << 8) | data[5];
    if (12 + 16 * tables > data.size()) {
        return false;
    }
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t entry = 12 + 16 * t;
        // Each 16-byte entry holds a tag, a checksum, an offset and a length. The last two are
        // widened to 64 bits because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would become 0x10
        // and pass the check.
        const uint64_t offset = ReadU32(data, entry + 8);
        const uint64_t length = ReadU32(data, entry + 12);
        if (offset + length > data.size()) {
            return false;
        }
    }
    return true;
}

// The outcome of one Pack call: a single-channel atlas of width * height coverage bytes, and each
// character's place in it. `ascii` and `symbols` run parallel to the codepoints they were packed
// from, so position i identifies the character.
struct Packed {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
    std::array<stbtt_packedchar, ASCII_COUNT> ascii{};
    std::array<stbtt_packedchar, SYMBOLS.size()> symbols{};
};

// Packs every glyph at BAKE_HEIGHT, growing the atlas until they all fit.
bool Pack(std::span<const unsigned char> data, Packed& packed) {
    std::array<int, SYMBOLS.size()> codepoints = SYMBOLS;
    for (int power = 512; power <= 4096; power *= 2) {
        const int size = power + NPOT_MARGIN;
        packed.width = size;
        packed.height = size;
        packed.coverage.assign(std::size_t(size) * size, 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, packed.coverage.data(), size, size, 0, PADDING, nullptr)) {
            return false;
        }
        stbtt_PackSetSkipMissingCodepoints(&context, 1);
        std::array<stbtt_pack_range, 2> ranges{};
        ranges[0].font_size = Font::BAKE_HEIGHT;
        ranges[0].first_unicode_codepoint_in_range = FIRST_ASCII;
        ranges[0].num_chars = ASCII_COUNT;
        ranges[0].chardata_for_range = packed.ascii.data();
        ranges[1].font_size = Font::BAKE_HEIGHT;
        ranges[1].array_of_unicode_codepoints = codepoints.data();
        ranges[1].num_chars = int(codepoints.size());
        ranges[1].chardata_for_range = packed.symbols.data();
        const int ok = stbtt_PackFontRanges(&context, data.data(), 0, ranges.data(), 2);
        stbtt_PackEnd(&context);
        if (ok) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Never returns null: an unreadable file and a refused font both end at BuiltIn(). `problem`
// carries the reason into the warning.
std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::string problem;
    if (const std::optional<std::string> bytes = ReadFile(path, &problem)) {
        // A view into `bytes`, which outlives the FromTrueType call. The finished font keeps its
        // own metrics and pixels and does not point back into the file.
        const std::span<const unsigned char> data(
            reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
        if (auto font = FromTrueType(data, problem)) {
            return font;
        }
    }
    LogWarning("font", "cannot use " + path + " (" + problem +
                           "); drawing text with the built-in block font (install "
                           "fonts-dejavu-core for the real one)");
    return BuiltIn();
}

// Checks the file, bakes the glyphs, then copies metrics, kerning and pixels into a new Font. Each
// early return sets `problem` and gives null, which sends Load to the built-in font.
std::unique_ptr<Font> Font::FromTrueType(std::span<const unsigned char> data,
                                         std::string& problem) {
    stbtt_fontinfo info;
    // The order matters: stbtt_InitFont follows the table offsets, so the directory has to be
    // checked before it runs.
    if (!TableDirectoryFits(data) || !stbtt_InitFont(&info, data.data(), 0)) {
        problem = "not a TrueType font";
        return nullptr;
    }
    Packed packed;
    if (!Pack(data, packed)) {
        problem = "its glyphs could not be baked";
        return nullptr;
    }

    std::unique_ptr<Font> font(new Font());
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // stb_truetype reports descent as negative below the baseline. With ascent 1900 and descent
    // -500 the span is 2400, giving about 0.79 and 0.21, which add up to 1.
    const float span = float(ascent - descent);
    font->ascent = float(ascent) / span;
    font->descent = float(-descent) / span;
    font->lineHeight = float(ascent - descent + gap) / span;

    const glm::vec2 atlasSize{float(packed.width), float(packed.height)};
    auto add = [&](char32_t codepoint, const stbtt_packedchar& c) {
        // Glyph index 0 means the face lacks the character. Leaving it out of the index makes
        // HasGlyph false and lets Find substitute '?'.
        if (stbtt_FindGlyphIndex(&info, int(codepoint)) == 0) {
            return;
        }
        // Offsets are in baked pixels from the pen on the baseline, y down, so dividing by
        // BAKE_HEIGHT brings them to size 1; a top edge at -48 becomes -0.75. Atlas corners are
        // divided by the atlas size instead.
        font->AddGlyph(
            codepoint,
            Glyph{glm::vec2(c.xoff, c.yoff) / BAKE_HEIGHT,
                  glm::vec2(c.xoff2, c.yoff2) / BAKE_HEIGHT, glm::vec2(c.x0, c.y0) / atlasSize,
                  glm::vec2(c.x1, c.y1) / atlasSize, c.xadvance / BAKE_HEIGHT});
    };
    for (int i = 0; i < ASCII_COUNT; ++i) {
        add(FIRST_ASCII + char32_t(i), packed.ascii[std::size_t(i)]);
    }
    for (std::size_t i = 0; i < SYMBOLS.size(); ++i) {
        add(char32_t(SYMBOLS[i]), packed.symbols[i]);
    }
    // Find falls back to '?' for every unknown character, so a face without it cannot serve.
    if (!font->HasGlyph(U'?')) {
        problem = "it has no '?' glyph";
        return nullptr;
    }

    // Turns font units into size-1 units. With a span of 2400 the factor is 1/2400, so a kern of
    // -120 becomes -0.05.
    const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_HEIGHT) / BAKE_HEIGHT;
    // Kerning is collected for ASCII pairs only, 95 * 95 = 9025 lookups once per load. Zero
    // results are not stored, since Font::Kerning returns 0 for an absent pair.
    for (int left = 0; left < ASCII_COUNT; ++left) {
        for (int right = 0; right < ASCII_COUNT; ++right) {
            const int a = int(FIRST_ASCII) + left;
            const int b = int(FIRST_ASCII) + right;
            if (const int kern = stbtt_GetCodepointKernAdvance(&info, a, b); kern != 0) {
                font->kerning[(uint64_t(a) << 32) | uint64_t(b)] = float(kern) * scale;
            }
        }
    }

    font->atlas = std::make_shared<Texture>(packed.width, packed.height);
    // Expands one coverage byte to four channels. The texture is created with the packed size, so
    // coverage byte p belongs to the pixel at p * 4.
    for (std::size_t p = 0; p < packed.coverage.size(); ++p) {
        uint8_t* pixel = &font->atlas->pixels[p * 4];
        pixel[0] = pixel[1] = pixel[2] = 255;
        pixel[3] = packed.coverage[p];
    }
    return font;
}

}  // namespace engine
