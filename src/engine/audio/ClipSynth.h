#pragma once
// Sound made in code: the building blocks of every clip the game plays, so the game ships no
// binary sound files. Each block renders mono float samples at AudioClip::SAMPLE_RATE; mix
// them with MixAt and turn the result into a clip with Finish:
//
//   Samples s = ClipSynth::Tone({.frequency = 988.0f, .duration = 0.08f});
//   ClipSynth::MixAt(s, ClipSynth::Tone({.frequency = 1319.0f, .duration = 0.3f}), 0.08f);
//   AudioClip coin = ClipSynth::Finish("coin", std::move(s), 0.6f);
//
// Descriptions are small structs whose defaults give a sensible sound; fill in only what
// differs. Renders are deterministic: the same description always gives the same samples, so
// sweeps and noise bursts are rendered once and then found in the SynthCache.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

using Samples = std::vector<float>;

enum class Waveform { Sine, Square, Triangle };

// Attack, decay and release in seconds; sustain is a level in [0, 1]. The release takes the
// last `release` seconds of the sound's duration, so every sound ends at silence.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

struct ToneDesc {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;
    float duration = 0.2f;
    float amplitude = 0.5f;
    Envelope envelope{};
};

// A glide from one pitch to another; exponential, so it sounds even across octaves.
struct SweepDesc {
    Waveform waveform = Waveform::Sine;
    float fromFrequency = 880.0f;
    float toFrequency = 440.0f;
    float duration = 0.3f;
    float amplitude = 0.5f;
    Envelope envelope{};
};

// White noise through a one-pole high-pass and low-pass; a cut-off of 0 leaves that side open.
struct NoiseDesc {
    float duration = 0.1f;
    float amplitude = 0.5f;
    float highPass = 0.0f;
    float lowPass = 0.0f;
    Envelope envelope{};
    uint32_t seed = 1;
};

// Several tones at once, sharing one envelope; the amplitude is that of the sum.
struct ChordDesc {
    Waveform waveform = Waveform::Sine;
    std::vector<float> frequencies{};
    float duration = 0.4f;
    float amplitude = 0.5f;
    Envelope envelope{};
};

class ClipSynth {
public:
    ClipSynth() = delete;

    [[nodiscard]] static Samples Tone(const ToneDesc& desc);
    [[nodiscard]] static Samples Sweep(const SweepDesc& desc);
    [[nodiscard]] static Samples Noise(const NoiseDesc& desc);
    [[nodiscard]] static Samples Chord(const ChordDesc& desc);

    // Adds `part` times `gain` into `into` starting at `atSeconds`, growing `into` as needed.
    static void MixAt(Samples& into, const Samples& part, float atSeconds, float gain = 1.0f);
    // Scales the samples so the loudest reaches `peak` (in (0, 1)) and makes a mono clip.
    // Silence stays silence.
    [[nodiscard]] static AudioClip Finish(std::string name, Samples samples, float peak);

    // The envelope's level at `t` seconds into a sound lasting `duration` seconds.
    [[nodiscard]] static float EnvelopeLevel(const Envelope& envelope, float t, float duration);
    // One cycle of the waveform at `phase` (in cycles, any value), band-limited so a tone at
    // `frequency` does not alias. Peaks near 1: a band-limited square overshoots a little, and
    // Finish scales the mix anyway.
    [[nodiscard]] static float Wave(Waveform waveform, double phase, float frequency);
    // Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
    [[nodiscard]] static float NoteFrequency(int midiNote);
    // Frames in `seconds`, rounded to the nearest frame.
    [[nodiscard]] static std::size_t Frames(float seconds);

private:
    [[nodiscard]] static Samples RenderSweep(const SweepDesc& desc);
    [[nodiscard]] static Samples RenderNoise(const NoiseDesc& desc);
};

}  // namespace engine
