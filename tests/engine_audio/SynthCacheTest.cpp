// Synthesized blocks reused within a run and kept on disk between runs.
#include "engine/audio/SynthCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "support/ScopedEnv.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// SynthCache is used through static calls, so its state would pass from one test to the next;
// resetting it on both sides keeps the tests independent. The folder and the render count are new
// for each test.
class SynthCacheTest : public ::testing::Test {
protected:
    void SetUp() override { SynthCache::Reset(); }
    void TearDown() override { SynthCache::Reset(); }

    // A block under `key` whose renders are counted.
    std::vector<float> Block(uint64_t key, float value = 0.25f) {
        // The counter goes up only when the cache calls the function, so an unchanged count shows
        // that a stored block was returned.
        return SynthCache::Get(key, [this, value] {
            ++renders;
            return std::vector<float>(100, value);
        });
    }

    testing_support::TempFolder folder;
    int renders = 0;
};

TEST_F(SynthCacheTest, RendersEachBlockOnceAndFindsItAgainInTheNextRun) {
    SynthCache::UseFolder(folder.Path());
    EXPECT_EQ(Block(7), std::vector<float>(100, 0.25f));
    EXPECT_EQ(Block(7), std::vector<float>(100, 0.25f));
    EXPECT_EQ(renders, 1);
    std::string error;
    ASSERT_TRUE(SynthCache::Save(error)) << error;

    // The next run: a render would give other samples, but the saved block is used.
    SynthCache::Reset();
    SynthCache::UseFolder(folder.Path());
    EXPECT_EQ(Block(7, 0.5f), std::vector<float>(100, 0.25f));
    EXPECT_EQ(renders, 1);
    // Key 8 was never saved, so it must be rendered even though a file was found, taking the count
    // from 1 to 2.
    EXPECT_EQ(Block(8, 0.5f), std::vector<float>(100, 0.5f));
    EXPECT_EQ(renders, 2);
}

TEST_F(SynthCacheTest, ADamagedFileIsRenderedAgainAndReplaced) {
    SynthCache::UseFolder(folder.Path());
    (void)Block(7);
    std::string error;
    ASSERT_TRUE(SynthCache::Save(error)) << error;
    const std::string path = PathJoin(folder.Path(), SynthCache::FILE_NAME);
    // The full bytes are kept so that the file saved after the damage can be compared with them.
    // That needs Save to write the same bytes for the same blocks.
    const std::optional<std::string> whole = ReadFile(path);
    ASSERT_TRUE(whole);
    {
        // The inner scope closes the stream before the cache reads the file; otherwise the
        // shortened content could still sit in the buffer.
        std::ofstream cut(path, std::ios::binary | std::ios::trunc);
        cut << whole->substr(0, whole->size() - 10);
    }

    SynthCache::Reset();
    // Capturing starts before UseFolder, so the one Info line is caught whether the file is read
    // there or at the first Get.
    LogCapture log;
    SynthCache::UseFolder(folder.Path());
    EXPECT_EQ(Block(7), std::vector<float>(100, 0.25f));
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(log.Lines(LogLevel::Info).size(), 1u);
    ASSERT_TRUE(SynthCache::Save(error)) << error;
    EXPECT_EQ(ReadFile(path), whole);
}

TEST_F(SynthCacheTest, AFolderThatCannotBeMadeFailsTheSaveWithTheReason) {
    // On Linux no folder can be created under /proc, even by root, so the failure does not depend
    // on the rights of the user running the tests.
    SynthCache::UseFolder("/proc/no-such-place/stairhop");
    (void)Block(7);
    std::string error;
    EXPECT_FALSE(SynthCache::Save(error));
    EXPECT_NE(error.find("/proc/no-such-place/stairhop"), std::string::npos);
}

TEST_F(SynthCacheTest, TheFolderFollowsTheCacheVariablesAndIsNoneWithoutAHome) {
    struct Case {
        const char* cache;
        const char* home;
        std::string folder;
    };
    // A relative XDG_CACHE_HOME counts as if it were not set, so the folder falls back to .cache
    // under HOME. With neither variable the result is an empty string.
    for (const Case& c :
         {Case{"/c", "/h", "/c/stairhop"}, Case{"relative", "/h", "/h/.cache/stairhop"},
          Case{nullptr, "/h", "/h/.cache/stairhop"}, Case{nullptr, nullptr, ""}}) {
        const testing::ScopedEnv cache("XDG_CACHE_HOME", c.cache);
        const testing::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SynthCache::DefaultFolder(), c.folder) << (c.cache ? c.cache : "(unset)");
    }
}

TEST_F(SynthCacheTest, EveryFieldOfADescriptionTellsBlocksApart) {
    const SweepDesc base{.waveform = Waveform::Square,
                         .fromFrequency = 440.0f,
                         .toFrequency = 330.0f,
                         .duration = 0.05f,
                         .amplitude = 0.5f,
                         .envelope = {.attack = 0.01f, .decay = 0.01f, .sustain = 0.5f}};
    const Samples first = ClipSynth::Sweep(base);
    // Each entry differs from base in one field. If a field were missing from the key, its entry
    // would get the block of base and compare equal. Entries 0 and 9 both change the waveform, and
    // entry 8 sets the release, which base leaves at its default.
    std::vector<SweepDesc> changed(10, base);
    changed[0].waveform = Waveform::Triangle;
    changed[1].fromFrequency = 450.0f;
    changed[2].toFrequency = 340.0f;
    changed[3].duration = 0.06f;
    changed[4].amplitude = 0.4f;
    changed[5].envelope.attack = 0.02f;
    changed[6].envelope.decay = 0.02f;
    changed[7].envelope.sustain = 0.4f;
    changed[8].envelope.release = 0.03f;
    changed[9].waveform = Waveform::Sine;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        EXPECT_NE(ClipSynth::Sweep(changed[i]), first) << i;
    }
    NoiseDesc noise{.duration = 0.05f, .highPass = 100.0f, .lowPass = 4000.0f, .seed = 3};
    const Samples burst = ClipSynth::Noise(noise);
    noise.seed = 4;
    EXPECT_NE(ClipSynth::Noise(noise), burst);
    // The seed goes back to 3 first, so the next difference can come from lowPass alone.
    noise.seed = 3;
    noise.lowPass = 3000.0f;
    EXPECT_NE(ClipSynth::Noise(noise), burst);
}

}  // namespace
}  // namespace engine
