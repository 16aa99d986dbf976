/*
 * Checks the in-memory clip against values worked out by hand. The tests build small clips from
 * float or 16-bit sample vectors and look at frame counts and lengths, refused layouts, reading
 * samples as floats, conversion to 16-bit stereo, and the id a clip gets when copied, assigned or
 * moved. No audio backend is involved.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// `samples` counts the values of all channels together, so frames are samples / channels. For
// 44100 stereo values that is 22050 frames, or 0.5 s at 44100 frames per second.
struct LengthCase {
    int channels;
    std::size_t samples;
    bool isFloat;
    std::size_t frames;
    float seconds;
};

TEST(AudioClip, LengthCountsFramesAtTheClipRate) {
    const LengthCase cases[] = {
        {1, 44100, true, 44100, 1.0f}, {2, 44100, true, 22050, 0.5f},
        {1, 4410, false, 4410, 0.1f},  {2, 88200 * 3, false, 132300, 3.0f},
        {1, 0, true, 0, 0.0f},
    };
    for (const LengthCase& c : cases) {
        const AudioClip clip = c.isFloat
                                   ? AudioClip("f", c.channels, std::vector<float>(c.samples))
                                   : AudioClip("i", c.channels, std::vector<int16_t>(c.samples));
        EXPECT_EQ(clip.FrameCount(), c.frames) << c.channels << " channels, " << c.samples;
        EXPECT_FLOAT_EQ(clip.Length(), c.seconds) << c.channels << " channels, " << c.samples;
        EXPECT_EQ(clip.IsFloat(), c.isFloat);
    }
    EXPECT_EQ(AudioClip().Length(), 0.0f);
}

// Six values would divide evenly into three channels, so the first case is refused for the channel
// count alone. Five values in stereo would leave half a frame.
TEST(AudioClip, RefusesLayoutsThatAreNotMonoOrStereoFrames) {
    EXPECT_THROW(AudioClip("x", 3, std::vector<float>(6)), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 0, std::vector<float>(6)), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 2, std::vector<int16_t>(5)), std::invalid_argument);
}

TEST(AudioClip, ReadsBothSampleFormatsAsFloats) {
    // 16-bit samples are divided by 32768, so 16384 reads as 0.5 and -32768 as exactly -1. The
    // peak of 1 comes from that negative sample, as peaks go by magnitude.
    const AudioClip pcm("pcm", 2, std::vector<int16_t>{16384, -32768, 0, 32767});
    EXPECT_FLOAT_EQ(pcm.Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(pcm.Sample(0, 1), -1.0f);
    EXPECT_FLOAT_EQ(pcm.Sample(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(pcm.Peak(), 1.0f);

    const AudioClip floats("floats", 1, std::vector<float>{0.25f, -0.75f, 0.5f});
    EXPECT_FLOAT_EQ(floats.Sample(1, 0), -0.75f);
    EXPECT_FLOAT_EQ(floats.Peak(), 0.75f);
    EXPECT_EQ(floats.Name(), "floats");
}

TEST(AudioClip, ConvertsToInterleavedStereoPcm16) {
    // Floats are limited to the range -1 to 1 and multiplied by 32767, and each mono sample is
    // written to both sides. So -0.5 gives -16383.5, rounded to -16384, and 2.0 ends at 32767.
    const AudioClip mono("mono", 1, std::vector<float>{1.0f, -0.5f, 2.0f});
    EXPECT_EQ(mono.ToStereoPcm16(),
              (std::vector<int16_t>{32767, 32767, -16384, -16384, 32767, 32767}));

    // Halfway between two steps rounds away from zero; not a number is silence.
    const AudioClip edges("edges", 2,
                          std::vector<float>{0.5f, -1e-9f, std::numeric_limits<float>::quiet_NaN(),
                                             -2.0f, 0.25f, 0.75f});
    // The limit for floats is -32767, not -32768. The last two values are 8191.75 and 24575.25
    // before rounding.
    EXPECT_EQ(edges.ToStereoPcm16(), (std::vector<int16_t>{16384, 0, 0, -32767, 8192, 24575}));

    const std::vector<int16_t> interleaved{1, -2, 300, -400};
    const AudioClip stereo("stereo", 2, interleaved);
    // 16-bit stereo input comes back unchanged, with no trip through floats to shift a value.
    EXPECT_EQ(stereo.ToStereoPcm16(), interleaved);
}

TEST(AudioClip, EveryCopyOrAssignmentCountsAsANewClip) {
    AudioClip a("a", 1, std::vector<float>(10));
    const AudioClip b("b", 1, std::vector<float>(20));
    const uint64_t first = a.Id();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, b.Id());

    const AudioClip copy(a);
    EXPECT_NE(copy.Id(), first);
    EXPECT_EQ(copy.FrameCount(), 10u);

    a = b;
    EXPECT_NE(a.Id(), first);
    // An assigned clip takes neither its old id nor that of its source, although it now holds the
    // same samples.
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(a.FrameCount(), 20u);

    const uint64_t beforeMove = a.Id();
    AudioClip moved(std::move(a));
    EXPECT_NE(a.Id(), beforeMove);  // NOLINT: the moved-from clip is a different clip now
    EXPECT_EQ(moved.Name(), "b");
}

}  // namespace
}  // namespace engine
