#include "engine/audio/LoopTune.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/GameClips.h"

namespace engine {
namespace {

// The same notes played twice in a row, as a loop twice as long.
TuneDesc Doubled(const TuneDesc& tune) {
    TuneDesc twice = tune;
    twice.bars = tune.bars * 2;
    const float loopBeats = static_cast<float>(tune.bars * tune.beatsPerBar);
    for (TuneNote note : tune.notes) {
        note.beat += loopBeats;
        twice.notes.push_back(note);
    }
    return twice;
}

// A loop whose every pass sounds the same as the pass before, tails and all, is what the
// player hears from a looping channel: rendering two passes must give the loop twice over.
void ExpectSeamless(const TuneDesc& tune) {
    const Samples once = LoopTune::Render(tune);
    const Samples twice = LoopTune::Render(Doubled(tune));
    ASSERT_EQ(twice.size(), once.size() * 2);
    for (std::size_t i = 0; i < twice.size(); ++i) {
        ASSERT_NEAR(twice[i], once[i % once.size()], 1e-5f) << "frame " << i;
    }
}

TEST(LoopTune, LoopLastsItsBarsAtTheTempo) {
    EXPECT_EQ(LoopTune::LoopFrames({.beatsPerMinute = 120.0f, .beatsPerBar = 4, .bars = 4}),
              8u * 44100u);
    EXPECT_EQ(LoopTune::LoopFrames({.beatsPerMinute = 90.0f, .beatsPerBar = 3, .bars = 2}),
              4u * 44100u);
}

TEST(LoopTune, WhatRingsPastTheEndComesBackAtTheStart) {
    TuneDesc tune{.beatsPerMinute = 120.0f, .beatsPerBar = 4, .bars = 1};
    tune.instruments = {{.envelope = {.attack = 0.0f, .release = 0.0f}, .amplitude = 0.5f}};
    // Half a second long, starting a quarter second before the end of the 2 s loop.
    tune.notes = {{.beat = 3.5f, .beats = 1.0f, .midiNote = 69}};
    const Samples loop = LoopTune::Render(tune);
    const Samples note = ClipSynth::Tone({.frequency = 440.0f,
                                          .duration = 0.5f,
                                          .amplitude = 0.5f,
                                          .envelope = {.attack = 0.0f, .release = 0.0f}});
    const std::size_t start = 3 * 22050 + 11025;
    for (std::size_t i = 0; i < note.size(); ++i) {
        ASSERT_NEAR(loop[(start + i) % loop.size()], note[i], 1e-6f) << i;
    }
    EXPECT_EQ(loop[note.size() - (loop.size() - start)], 0.0f);
    ExpectSeamless(tune);
}

TEST(LoopTune, EchoesRepeatEachNoteSofter) {
    TuneDesc tune{.beatsPerMinute = 120.0f, .beatsPerBar = 4, .bars = 1};
    tune.instruments = {{.envelope = {.attack = 0.0f, .release = 0.0f},
                         .echoCount = 2,
                         .echoBeats = 1.0f,
                         .echoGain = 0.5f}};
    tune.notes = {{.beat = 0.0f, .beats = 0.5f}};
    const Samples loop = LoopTune::Render(tune);
    const std::size_t probe = 100;
    EXPECT_NEAR(loop[22050 + probe], 0.5f * loop[probe], 1e-6f);
    EXPECT_NEAR(loop[44100 + probe], 0.25f * loop[probe], 1e-6f);
    EXPECT_EQ(loop[66150 + probe], 0.0f);
}

TEST(LoopTune, NotesOfMissingInstrumentsAreSkipped) {
    TuneDesc tune{.bars = 1};
    tune.notes = {{.instrument = 0}, {.instrument = -1}};
    EXPECT_EQ(LoopTune::Render(tune), Samples(LoopTune::LoopFrames(tune), 0.0f));
}

TEST(LoopTune, TheGameMusicLoopsWithoutASeam) {
    ExpectSeamless(game::GameMusicTune());

    // And the clip itself: from its last frame back to its first the wave moves no more than it
    // does from frame to frame in its loudest stretches.
    const AudioClip music = LoopTune::Make("background", game::GameMusicTune(), 0.35f);
    float steepest = 0.0f;
    for (std::size_t i = 1; i < music.FrameCount(); ++i) {
        steepest = std::max(steepest, std::abs(music.Sample(i, 0) - music.Sample(i - 1, 0)));
    }
    const float seam = std::abs(music.Sample(0, 0) - music.Sample(music.FrameCount() - 1, 0));
    EXPECT_LT(seam, steepest * 0.5f);
}

}  // namespace
}  // namespace engine
