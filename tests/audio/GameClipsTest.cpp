/*
 * Checks the game's synthesized sounds as one set, without playing them. The tests build the clips
 * with MakeGameClips and walk the list from All() by index, in step with the CLIPS table, so the
 * rows must keep the order of that list. One test measures name, length and level, one looks at
 * the outer samples of the effects, and one compares two separate builds after conversion to
 * 16-bit stereo.
 */
#include "audio/GameClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace game {
namespace {

using engine::AudioClip;

// Root mean square of channel 0, summed in double so small squares are not lost in a long clip. A
// clip without frames gives 0/0, a NaN, which fails the greater-than check below.
float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (std::size_t i = 0; i < clip.FrameCount(); ++i) {
        sum += static_cast<double>(clip.Sample(i, 0)) * clip.Sample(i, 0);
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.FrameCount())));
}

struct ClipCase {
    const char* name;
    float minLength;
    float maxLength;
};

// Effects are short: the longest, the fall and the reward fanfares, stay near a second.
const ClipCase CLIPS[] = {
    {"background", 8.0f, 8.0f}, {"button", 0.03f, 0.15f}, {"coin", 0.2f, 0.5f},
    {"item", 0.2f, 0.6f},       {"scored", 0.03f, 0.15f}, {"bonusScore", 0.2f, 0.6f},
    {"fall", 0.5f, 1.2f},       {"obstacle", 0.1f, 0.5f}, {"rewarded", 0.5f, 1.2f},
    {"unlock", 0.5f, 1.2f},     {"tick", 0.01f, 0.06f},
};

TEST(GameClips, EverySoundIsNamedShortAudibleAndBelowClipping) {
    const GameClips clips = MakeGameClips();
    const auto all = clips.All();
    // The loop indexes CLIPS with the positions of `all`, so a size mismatch has to end the test
    // here.
    ASSERT_EQ(all.size(), std::size(CLIPS));
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(all[i]) << CLIPS[i].name;
        const AudioClip& clip = *all[i];
        SCOPED_TRACE(CLIPS[i].name);
        EXPECT_EQ(clip.Name(), CLIPS[i].name);
        names.insert(clip.Name());
        EXPECT_EQ(clip.Channels(), 1);
        // The background row has equal bounds of 8 s, so the slack absorbs float rounding.
        EXPECT_GE(clip.Length(), CLIPS[i].minLength - 1e-4f);
        EXPECT_LE(clip.Length(), CLIPS[i].maxLength + 1e-4f);
        EXPECT_LE(clip.Peak(), 0.8f);
        EXPECT_GE(clip.Peak(), 0.3f);
        EXPECT_GT(Rms(clip), 0.03f);
    }
    EXPECT_EQ(names.size(), all.size());
}

TEST(GameClips, EffectsStartAndEndWithoutAClick) {
    const auto all = MakeGameClips().All();
    // Starts at 1 because index 0 is the background music, not an effect.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const AudioClip& clip = *all[i];
        SCOPED_TRACE(clip.Name());
        EXPECT_LT(std::abs(clip.Sample(0, 0)), 0.01f);
        EXPECT_LT(std::abs(clip.Sample(clip.FrameCount() - 1, 0)), 0.01f);
    }
}

TEST(GameClips, SynthesisIsRepeatable) {
    const auto first = MakeGameClips().All();
    const auto second = MakeGameClips().All();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->ToStereoPcm16(), second[i]->ToStereoPcm16()) << first[i]->Name();
    }
}

}  // namespace
}  // namespace game
