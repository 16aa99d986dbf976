/*
 * Writes clips to .wav files and reads them back as plain bytes. The first test takes small clips
 * with known samples and compares header fields by their offsets, then each sample. The second
 * passes all the game's clips through the writer and checks the file sizes. Both work in a folder
 * of their own, removed at the end unless the caller named one to keep.
 */
#include "WavFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/GameClips.h"

namespace engine::test {
namespace {

std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes as they are, where formatted reading would skip those
    // that look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts at the highest byte and shifts down to the lowest, so the bytes 44 AC give 0xAC44 =
// 44100. The caller must make sure that at + bytes stays inside the vector.
uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return value;
}

std::filesystem::path TempDir() {
    // One folder per test and process: tests of several builds may run side by side.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("stairhop-wav-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(WavFile, WritesAHeaderAndTheSamplesInTheClipsOwnChannels) {
    const auto dir = TempDir();
    struct Case {
        int channels;
        std::vector<int16_t> samples;
    };
    // The mono case shows that samples are not written twice, and has a negative value and the
    // largest one. The files come to 44 + 6 = 50 and 44 + 8 = 52 bytes.
    const Case cases[] = {{1, {100, -200, 32767}}, {2, {1, 2, -3, -4}}};
    for (const Case& c : cases) {
        const auto path = dir / "clip.wav";
        ASSERT_TRUE(WriteWav(path, AudioClip("clip", c.channels, c.samples)));
        const auto b = ReadAll(path);
        const std::size_t dataBytes = c.samples.size() * 2;
        ASSERT_EQ(b.size(), 44 + dataBytes);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(Le(b, 4, 4), 36 + dataBytes);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u);
        EXPECT_EQ(Le(b, 22, 2), static_cast<uint32_t>(c.channels));
        EXPECT_EQ(Le(b, 24, 4), 44100u);
        EXPECT_EQ(Le(b, 28, 4), 44100u * 2 * static_cast<uint32_t>(c.channels));
        EXPECT_EQ(Le(b, 34, 2), 16u);
        EXPECT_EQ(Le(b, 40, 4), dataBytes);
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            // Le gives an unsigned value, so -200 comes back as 65336 and needs the cast to become
            // negative again.
            EXPECT_EQ(static_cast<int16_t>(Le(b, 44 + 2 * i, 2)), c.samples[i]) << i;
        }
    }
    std::filesystem::remove_all(dir);
}

// Set STAIRHOP_WAV_DIR to keep the game's sounds as .wav files, to listen to them or measure
// them (sox name.wav -n stat).
TEST(WavFile, WritesEveryGameClip) {
    const char* keep = std::getenv("STAIRHOP_WAV_DIR");
    const auto dir = keep ? std::filesystem::path(keep) : TempDir();
    std::filesystem::create_directories(dir);
    for (const auto& clip : game::MakeGameClips().All()) {
        const auto path = dir / (clip->Name() + ".wav");
        ASSERT_TRUE(WriteWav(path, *clip)) << path;
        // Two bytes per frame fits one channel, so a stereo clip among the game's sounds would
        // fail here.
        EXPECT_EQ(std::filesystem::file_size(path), 44 + clip->FrameCount() * 2) << path;
    }
    // A folder named by the caller stays, with whatever else it holds.
    if (!keep) {
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace engine::test
