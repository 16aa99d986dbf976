/*
 * Checks the synthesizer by measuring the samples it returns rather than by comparing them with
 * stored sounds. One helper counts rising zero crossings to get a pitch, another weighs
 * sample-to-sample change against level to get a brightness. The tests compare such figures, or
 * single samples, with values worked out by hand, within tolerances that leave room for counting
 * and rounding. Times in seconds become indices through the clip sample rate, so expected lengths
 * are a duration times 44100.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr float RATE = static_cast<float>(AudioClip::SAMPLE_RATE);

// Rising zero crossings per second over [from, to) seconds: the pitch of a plain tone.
float MeasuredFrequency(const Samples& s, float from, float to) {
    // The range must lie inside the buffer: the loop reads s[begin] to s[end - 1] without a bounds
    // check.
    const std::size_t begin = ClipSynth::Frames(from);
    const std::size_t end = ClipSynth::Frames(to);
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        // Strict on the left and inclusive on the right, so a sample of exactly zero on the way up
        // counts once and not twice.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            ++crossings;
        }
    }
    // Crossings are whole numbers, so the result moves in steps of 1 / (to - from): 2.5 Hz over
    // 0.4 s, but 20 Hz over 0.05 s. Tolerances must be wider for shorter windows.
    return static_cast<float>(crossings) / (to - from);
}

// How much of the signal is sample-to-sample change: high for bright noise, low for dull.
float Brightness(const Samples& s) {
    // Summed in double, since a float total would lose the small late additions of a long clip.
    double change = 0.0;
    double level = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        change += std::abs(s[i] - s[i - 1]);
        level += std::abs(s[i]);
    }
    // Dividing by the level cancels loudness, so clips of different amplitude can be compared. The
    // signal must not be silent, or this is zero over zero.
    return static_cast<float>(change / level);
}

struct EnvelopeCase {
    float t;
    float expected;
};

TEST(ClipSynth, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
    const Envelope env{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.2f};
    const float duration = 1.0f;
    // The release ends at the duration, so it begins at 1.0 - 0.2 = 0.8 s, where the sustain level
    // is still expected. Times before the start and after the end must give silence.
    const EnvelopeCase cases[] = {
        {-0.1f, 0.0f},  {0.0f, 0.0f},   {0.05f, 0.5f},
        {0.1f, 1.0f},   {0.2f, 0.625f},  // halfway through the decay: 0.5 + 0.5 * 0.5^2
        {0.3f, 0.5f},   {0.6f, 0.5f},   {0.8f, 0.5f},
        {0.9f, 0.125f},  // halfway through the release: 0.5 * 0.5^2
        {1.0f, 0.0f},   {1.5f, 0.0f},
    };
    for (const EnvelopeCase& c : cases) {
        EXPECT_NEAR(ClipSynth::EnvelopeLevel(env, c.t, duration), c.expected, 1e-5f) << c.t;
    }
    // A release longer than the sound starts at once, from the level reached by then.
    EXPECT_NEAR(ClipSynth::EnvelopeLevel({.attack = 0.0f, .release = 2.0f}, 0.5f, 1.0f), 0.25f,
                1e-5f);
}

TEST(ClipSynth, ToneHasItsPitchLengthAndAmplitude) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle}) {
        const Samples s = ClipSynth::Tone(
            {.waveform = wave, .frequency = 440.0f, .duration = 0.5f, .amplitude = 0.4f});
        // 0.5 s at 44100 frames per second.
        ASSERT_EQ(s.size(), 22050u);
        // The window leaves out 50 ms at both ends; the 0.4 s between them hold 176 cycles of 440
        // Hz.
        EXPECT_NEAR(MeasuredFrequency(s, 0.05f, 0.45f), 440.0f, 5.0f);
        float peak = 0.0f;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.35f);
        EXPECT_LT(peak, 0.4f * 1.25f);  // a square's ripple overshoots a little, never more
        // The envelope has to close by the last sample, since a sound cut off at a higher level
        // clicks.
        EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
    }
}

TEST(ClipSynth, BandLimitedWavesDropHarmonicsThatWouldAlias) {
    constexpr double pi = std::numbers::pi;
    // At 15 kHz the third harmonic is past the band, so only the fundamental is left.
    for (double phase : {0.1, 0.25, 0.6}) {
        // The third harmonic would lie at 45 kHz, above half the sample rate (22.05 kHz), and
        // would fold back as a false pitch. What remains is the square's first Fourier term, with
        // a peak of 4 / pi, about 1.27.
        EXPECT_NEAR(ClipSynth::Wave(Waveform::Square, phase, 15000.0f),
                    4.0 / pi * std::sin(2.0 * pi * phase), 1e-5);
    }
    // At a low pitch the square is flat on its plateau.
    EXPECT_NEAR(ClipSynth::Wave(Waveform::Square, 0.25, 100.0f), 1.0f, 0.05f);
    // Phase counts cycles, so 0.25 is the middle of the high half and 0.75 the middle of the low
    // half.
    EXPECT_NEAR(ClipSynth::Wave(Waveform::Square, 0.75, 100.0f), -1.0f, 0.05f);
    EXPECT_NEAR(ClipSynth::Wave(Waveform::Triangle, 0.25, 100.0f), 1.0f, 0.02f);
    // An eighth of a cycle is halfway up the triangle's rise from 0 to its peak at 0.25.
    EXPECT_NEAR(ClipSynth::Wave(Waveform::Triangle, 0.125, 100.0f), 0.5f, 0.02f);
}

TEST(ClipSynth, SweepGlidesFromItsFirstPitchToItsLast) {
    const Samples s =
        ClipSynth::Sweep({.fromFrequency = 2000.0f, .toFrequency = 500.0f, .duration = 1.0f});
    // Exponential: a quarter of the way the pitch has fallen by a factor of 4^0.25.
    EXPECT_NEAR(MeasuredFrequency(s, 0.2f, 0.3f), 2000.0f / std::sqrt(2.0f), 40.0f);
    // The pitch follows 2000 * 4^-t, so it drops to about 1866 Hz within this window; the
    // tolerance covers both that and the 20 Hz counting step.
    EXPECT_NEAR(MeasuredFrequency(s, 0.0f, 0.05f), 2000.0f, 100.0f);
    // The window is centred on 0.95 s, where 2000 * 4^-0.95 equals 500 * 4^0.05, about 536 Hz.
    EXPECT_NEAR(MeasuredFrequency(s, 0.9f, 1.0f), 500.0f * std::pow(4.0f, 0.05f), 20.0f);
}

TEST(ClipSynth, NoiseIsRepeatableAndShapedByItsFilters) {
    const NoiseDesc open{.duration = 0.5f, .seed = 5};
    const Samples white = ClipSynth::Noise(open);
    EXPECT_EQ(white, ClipSynth::Noise(open));
    NoiseDesc otherSeed = open;
    otherSeed.seed = 6;
    EXPECT_NE(white, ClipSynth::Noise(otherSeed));

    NoiseDesc dull = open;
    dull.lowPass = 500.0f;
    NoiseDesc thin = open;
    thin.highPass = 8000.0f;
    // The three clips share seed and length, so a difference in brightness can come from the
    // filters alone.
    const float whiteBrightness = Brightness(white);
    EXPECT_LT(Brightness(ClipSynth::Noise(dull)), whiteBrightness * 0.3f);
    EXPECT_GT(Brightness(ClipSynth::Noise(thin)), whiteBrightness * 1.15f);
}

TEST(ClipSynth, ChordSumsItsTonesWithinItsAmplitude) {
    const Samples chord = ClipSynth::Chord(
        {.frequencies = {440.0f, 550.0f, 660.0f}, .duration = 0.3f, .amplitude = 0.6f});
    Samples sum;
    for (float f : {440.0f, 550.0f, 660.0f}) {
        // A gain of one third per tone keeps three tones that peak together within the chord's
        // amplitude. The first call also gives the empty buffer its length.
        ClipSynth::MixAt(sum,
                         ClipSynth::Tone({.frequency = f, .duration = 0.3f, .amplitude = 0.6f}),
                         0.0f, 1.0f / 3.0f);
    }
    ASSERT_EQ(chord.size(), sum.size());
    for (std::size_t i = 0; i < chord.size(); ++i) {
        ASSERT_NEAR(chord[i], sum[i], 1e-6f) << i;
        ASSERT_LE(std::abs(chord[i]), 0.6f + 1e-6f);
    }
    // Without frequencies the chord is still 0.1 s long, 4410 frames of silence, and not an empty
    // buffer.
    const Samples empty = ClipSynth::Chord({.duration = 0.1f});
    EXPECT_EQ(empty, Samples(4410, 0.0f));
}

TEST(ClipSynth, MixAtGrowsTheBufferAndAddsAtTheOffset) {
    Samples into(10, 1.0f);
    // Starting at frame 5, ten frames end at frame 15, five past the old end.
    ClipSynth::MixAt(into, Samples(10, 2.0f), 5.0f / RATE, 0.5f);
    ASSERT_EQ(into.size(), 15u);
    // Frame 4 lies before the mix and keeps 1. Frame 5 overlaps: 1 + 0.5 * 2 = 2. Frame 14 is in
    // the grown part, which starts from zero: 0 + 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(into[4], 1.0f);
    EXPECT_FLOAT_EQ(into[5], 2.0f);
    EXPECT_FLOAT_EQ(into[14], 1.0f);
}

TEST(ClipSynth, FinishScalesToThePeakAndLeavesSilenceAlone) {
    // The largest magnitude is the negative sample, 2.0, so the scale is 0.5 / 2.0 = 0.25 and the
    // last sample becomes 0.25.
    const AudioClip clip = ClipSynth::Finish("beep", Samples{0.1f, -2.0f, 1.0f}, 0.5f);
    EXPECT_EQ(clip.Name(), "beep");
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_FLOAT_EQ(clip.Peak(), 0.5f);
    EXPECT_FLOAT_EQ(clip.Sample(2, 0), 0.25f);

    // Silence has no peak to scale from, and dividing by it would fail, so the clip must come back
    // silent at its full length.
    const AudioClip silent = ClipSynth::Finish("hush", Samples(100, 0.0f), 0.5f);
    EXPECT_EQ(silent.Peak(), 0.0f);
    EXPECT_EQ(silent.FrameCount(), 100u);
}

}  // namespace
}  // namespace engine
