/*
 * Checks the PNG writer and reader against each other by encoding known RGBA pixels, decoding the
 * bytes and comparing every pixel. The size must match the pixel buffer at four bytes a pixel, or
 * encoding and writing are refused. Failures must also leave things alone: a bad decode keeps the
 * texture's contents, and a refused write keeps the file already on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/render/PngTexture.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace {

// 3 x 2 pixels, every one different, with partial alpha.
std::vector<uint8_t> Pattern() {
    // The factors keep all channels within a byte: the last pixel, i = 5, is (200, 105, 36, 5).
    // Alpha stays above zero throughout.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 6; ++i) {
        rgba.insert(rgba.end(), {uint8_t(40 * i), uint8_t(255 - 30 * i), uint8_t(7 * i + 1),
                                 uint8_t(255 - 50 * i)});
    }
    return rgba;
}

TEST(Png, AWrittenPictureDecodesToTheSamePixels) {
    testing_support::TempFolder folder;
    const std::string path = engine::PathJoin(folder.Path(), "picture.png");
    const std::vector<uint8_t> pixels = Pattern();
    ASSERT_TRUE(engine::WritePng(path, pixels, 3, 2));

    const std::optional<std::string> bytes = engine::ReadFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    engine::Texture texture(16, 16);  // the decoded picture sets the size
    std::string error;
    ASSERT_TRUE(engine::DecodePng(*bytes, texture, &error)) << error;
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    EXPECT_EQ(texture.pixels, pixels);
}

TEST(Png, ALargeNoisyPictureOfOddWidthRoundTrips) {
    // Noise barely compresses and makes every kind of byte difference between rows; rows of an
    // odd width end in bytes past their last whole word.
    constexpr int WIDTH = 301;
    constexpr int HEIGHT = 257;
    std::vector<uint8_t> pixels(std::size_t(WIDTH) * HEIGHT * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : pixels) {
        // The arithmetic wraps at 32 bits, and the fixed start gives the same noise on every run.
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    const std::optional<std::string> bytes = engine::EncodePng(pixels, WIDTH, HEIGHT);
    ASSERT_TRUE(bytes);
    // Noise does not shrink, and PNG adds a filter byte per row and its chunk framing, so the
    // result outgrows the raw 309428 bytes.
    EXPECT_GT(bytes->size(), pixels.size());
    engine::Texture texture;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(*bytes, texture, &error)) << error;
    EXPECT_EQ(texture.width, WIDTH);
    EXPECT_EQ(texture.height, HEIGHT);
    EXPECT_EQ(texture.pixels, pixels);
}

TEST(Png, EncodingRefusesPixelsThatDoNotMatchTheSize) {
    const std::vector<uint8_t> pixels = Pattern();
    // The pattern holds 24 bytes, while 4 x 2 needs 32. A size of 0 x 0 is refused as well, and 2
    // x 2 below needs only 16, so surplus pixels are an error too.
    EXPECT_FALSE(engine::EncodePng(pixels, 4, 2));
    EXPECT_FALSE(engine::EncodePng(pixels, 0, 0));
    testing_support::TempFolder folder;
    const engine::WriteResult result =
        engine::WritePng(engine::PathJoin(folder.Path(), "bad.png"), pixels, 2, 2);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("2x2"), std::string::npos) << result.error;
}

TEST(Png, BytesThatAreNoPictureLeaveTheTextureAsItWas) {
    // The last case is the bare eight-byte PNG signature, which starts correctly but has no chunks
    // behind it.
    const std::string cases[] = {"", "not a picture at all", std::string("\x89PNG\r\n\x1a\n", 8)};
    for (const std::string& bytes : cases) {
        engine::Texture texture(2, 2);
        texture.pixels[0] = 9;
        // An unchanged version shows that the failed decode did not mark the texture as modified.
        const uint64_t version = texture.Version();
        std::string error;
        EXPECT_FALSE(engine::DecodePng(bytes, texture, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(texture.width, 2);
        EXPECT_EQ(texture.pixels[0], 9);
        EXPECT_EQ(texture.Version(), version);
    }
}

TEST(Png, AFailedWriteKeepsTheOldFile) {
    testing_support::TempFolder folder;
    const std::string path = engine::PathJoin(folder.Path(), "keep.png");
    const std::vector<uint8_t> pixels = Pattern();
    ASSERT_TRUE(engine::WritePng(path, pixels, 3, 2));
    // 5 x 5 would need 100 bytes and there are 24, so this write fails while the good file is in
    // place.
    EXPECT_FALSE(engine::WritePng(path, pixels, 5, 5));
    engine::Texture texture;
    ASSERT_TRUE(engine::DecodePng(*engine::ReadFile(path), texture));
    EXPECT_EQ(texture.pixels, pixels);
}

}  // namespace
