/*
 * Checks the two faces Font::Get keeps, how lines are measured and laid out into glyph quads, and
 * what Font::Load gives when a file cannot be used. Measure, LineWidth and Layout must agree on
 * the same line metrics, so the tests compare one with another. A failed load returns a built-in
 * font and logs a warning, which a LogCapture set up beforehand collects.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace {

using engine::Font;
using engine::GlyphQuad;

TEST(Font, GameFontsAreTheDejaVuFaces) {
    for (bool bold : {false, true}) {
        const Font& font = Font::Get(bold);
        EXPECT_FALSE(font.IsBuiltIn()) << "fonts-dejavu-core is part of the setup";
        EXPECT_EQ(&font, &Font::Get(bold)) << "loaded once";
        ASSERT_TRUE(font.Atlas());
        EXPECT_GT(font.Atlas()->width, 0);
        EXPECT_TRUE(font.HasGlyph(U'A'));
        EXPECT_TRUE(font.HasGlyph(U'\u2665'));  // the heart
    }
    EXPECT_NE(&Font::Get(false), &Font::Get(true));
    EXPECT_GT(Font::Get(true).LineWidth("BEST: 120", 40),
              Font::Get(false).LineWidth("BEST: 120", 40));
}

// A software rasterizer builds one pipeline for the sprites, whose sides are not powers of two,
// and another for any texture whose sides are: the atlas must be of the sprites' kind, or a cold
// start waits for one pipeline more before the first frame.
TEST(Font, AtlasSidesAreNotPowersOfTwo) {
    // A power of two has a single bit set, so clearing the lowest one leaves 0: 64 & 63 is 0,
    // while 96 & 95 is 64. The n > 0 part is needed because 0 passes the bit test too.
    const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    for (bool bold : {false, true}) {
        const auto& atlas = Font::Get(bold).Atlas();
        ASSERT_TRUE(atlas);
        EXPECT_FALSE(powerOfTwo(atlas->width)) << atlas->width;
        EXPECT_FALSE(powerOfTwo(atlas->height)) << atlas->height;
    }
}

TEST(Font, MeasureScalesWithSizeAndStacksLines) {
    const Font& font = Font::Get();
    const glm::vec2 small = font.Measure("Grap", 20);
    const glm::vec2 large = font.Measure("Grap", 40);
    EXPECT_NEAR(large.x, 2.0f * small.x, 0.01f);
    EXPECT_FLOAT_EQ(small.y, 20.0f);  // one line spans descender to ascender
    EXPECT_FLOAT_EQ(font.Ascent(20) + font.Descent(20), 20.0f);

    const glm::vec2 two = font.Measure("BEST\n12", 20);
    // The first line takes the font size, and the second adds one LineHeight.
    EXPECT_FLOAT_EQ(two.y, 20.0f + font.LineHeight(20));
    EXPECT_FLOAT_EQ(two.x, font.LineWidth("BEST", 20)) << "the widest line";
    EXPECT_FLOAT_EQ(font.Measure("", 20).x, 0.0f);
}

TEST(Font, LayoutPlacesGlyphsAlongTheBaselineWithTheirAtlasCorners) {
    const Font& font = Font::Get();
    std::vector<GlyphQuad> quads;
    font.Layout("A b", 32, 0.0f, quads);
    ASSERT_EQ(quads.size(), 2u) << "a space has no quad";
    EXPECT_LT(quads[0].min.y, 0.0f) << "the capital rises above the baseline (y down)";
    EXPECT_NEAR(quads[0].max.y, 0.0f, 1.0f) << "and stands on it";
    EXPECT_GT(quads[1].min.x, quads[0].max.x);
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
        EXPECT_GE(q.uvMin.x, 0.0f);
        EXPECT_LE(q.uvMax.y, 1.0f);
    }

    // Centred lines are each shifted by half their own width.
    std::vector<GlyphQuad> centred;
    font.Layout("WWWW\nW", 32, 0.5f, centred);
    // Four quads for the first line and one for the second; the line break has none, so centred[4]
    // is the lone W.
    ASSERT_EQ(centred.size(), 5u);
    EXPECT_NEAR(centred[0].min.x, -font.LineWidth("WWWW", 32) / 2, 2.0f);
    // min.x + max.x is twice the quad's middle, so a tolerance of 2 lets it lie 1 unit off centre.
    EXPECT_NEAR(centred[4].min.x + centred[4].max.x, 0.0f, 2.0f);
    // Both quads show a W, so the letter's own shape cancels out and only the distance between the
    // baselines is left.
    EXPECT_FLOAT_EQ(centred[4].max.y - centred[0].max.y, font.LineHeight(32));
}

TEST(Font, UnknownCharactersDrawAsQuestionMarks) {
    const Font& font = Font::Get();
    // This character takes three bytes in UTF-8 and must give one question mark, not three.
    EXPECT_FLOAT_EQ(font.LineWidth("\u4e2d", 30), font.LineWidth("?", 30));
    EXPECT_FLOAT_EQ(font.LineWidth("\xff", 30), font.LineWidth("?", 30)) << "broken UTF-8";
}

TEST(Font, AMissingFontFileGivesOneWarningAndTheBlockFont) {
    engine::LogCapture log;
    const auto font = Font::Load("/nonexistent/DejaVuSans.ttf");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->IsBuiltIn());
    ASSERT_EQ(log.Lines().size(), 1u);
    const engine::LogLine line = log.Lines()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    EXPECT_EQ(line.tag, "font");
    EXPECT_NE(line.message.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(line.message.find("No such file"), std::string::npos);
    EXPECT_NE(line.message.find("fonts-dejavu-core"), std::string::npos);

    // The stand-in still draws readable text.
    std::vector<GlyphQuad> quads;
    font->Layout("Grap 5:59", 24, 0.0f, quads);
    // Nine characters less the space.
    EXPECT_EQ(quads.size(), 8u);
    EXPECT_GT(font->Measure("Grap", 24).x, 24.0f);
    EXPECT_FLOAT_EQ(font->Measure("Grap", 24).y, 24.0f);
}

TEST(Font, AFileThatIsNoFontIsRefusedWithoutReadingPastIt) {
    testing_support::TempFolder folder;
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    // A table record takes 16 bytes, so the third file promises 3200 bytes after its header and
    // holds none of them.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        // A TrueType header claiming 200 tables in a 12-byte file.
        {"truncated", {0, 1, 0, 0, 0, char(200), 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path() + "/" + c.name + ".ttf";
        // The stream is a temporary, flushed and closed at the end of this statement, before Load
        // opens the file. With no bytes to write, the file is still created.
        std::ofstream(path, std::ios::binary)
            .write(c.bytes.data(), std::streamsize(c.bytes.size()));
        engine::LogCapture log;
        const auto font = Font::Load(path);
        EXPECT_TRUE(font->IsBuiltIn());
        ASSERT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Lines()[0].message.find("not a TrueType font"), std::string::npos);
    }
}

}  // namespace
