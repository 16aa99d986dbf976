/*
 * Renders sounds as mono float samples from small descriptions. Tone goes through Sweep, and Sweep
 * and Noise build a key from their description and ask SynthCache for the block, which calls
 * RenderSweep or RenderNoise when it has none. The render loops shape each sample with
 * EnvelopeLevel. Chord and MixAt add blocks together without limiting the sum, so Finish comes
 * last and brings the mix to its peak.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/SynthCache.h"

namespace engine {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Harmonics above this stay out of band-limited waves: past it they only alias.
constexpr float HIGHEST_HARMONIC_HZ = 18000.0f;
// Enough harmonics for a bright square or triangle; more only costs time.
constexpr int MAX_HARMONIC = 31;

float SampleRate() {
    return static_cast<float>(AudioClip::SAMPLE_RATE);
}

// Sum of the odd harmonics k = 1, 3, 5, ... up to the band limit, each weighted by weight(k).
// The sines come from the recurrence sin((k+2)x) = 2cos(2x) sin(kx) - sin((k-2)x).
template <typename Weight>
float OddHarmonics(double phase, float frequency, Weight weight) {
    // At 1000 Hz the limit is 18, so k runs to 17; at 440 Hz the cap of 31 applies first. Above
    // 18000 Hz this is 0, and the loop bound below still keeps the fundamental.
    const int highest =
        std::min(MAX_HARMONIC, static_cast<int>(HIGHEST_HARMONIC_HZ / std::max(frequency, 1.0f)));
    const double x = TWO_PI * phase;
    // This cosine and the sine of x are enough for the whole sum: the first step gives 2cos(2x)
    // sin(x) + sin(x) = sin(3x).
    const double step = 2.0 * std::cos(2.0 * x);
    double previous = -std::sin(x);  // sin(-x)
    double current = std::sin(x);
    double sum = 0.0;
    for (int k = 1; k <= std::max(highest, 1); k += 2) {
        sum += weight(k) * current;
        const double next = step * current - previous;
        previous = current;
        current = next;
    }
    return static_cast<float>(sum);
}

// Filter coefficient of a one-pole low-pass at `cutoff` Hz.
float OnePole(float cutoff) {
    // The share of the gap to the input that the filter closes at each sample: near 0 for a low
    // cutoff, nearer 1 for a high one.
    return 1.0f - std::exp(static_cast<float>(-TWO_PI) * cutoff / SampleRate());
}

}  // namespace

std::size_t ClipSynth::Frames(float seconds) {
    // A negative time counts as 0, since the result is unsigned.
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * SampleRate()));
}

float ClipSynth::NoteFrequency(int midiNote) {
    // Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

// With attack 0.1, decay 0.2, sustain 0.5 and release 0.1 over 1 second, t = 0.2 is halfway down
// the decay and gives 0.5 + 0.5 x 0.25 = 0.625; t = 0.95 is halfway through the release and gives
// 0.5 x 0.25 = 0.125.
float ClipSynth::EnvelopeLevel(const Envelope& envelope, float t, float duration) {
    if (t < 0.0f || t >= duration) {
        return 0.0f;
    }
    const auto held = [&envelope](float at) {
        // An attack or decay of 0 fails its comparison, so neither is ever a divisor.
        if (at < envelope.attack) {
            return at / envelope.attack;
        }
        const float intoDecay = at - envelope.attack;
        if (intoDecay < envelope.decay) {
            // Quadratic: falls fast, then settles, like a plucked string.
            const float rest = 1.0f - intoDecay / envelope.decay;
            return envelope.sustain + (1.0f - envelope.sustain) * rest * rest;
        }
        return envelope.sustain;
    };
    // With no release this equals the duration, so each t that gets here returns before the
    // division below.
    const float releaseStart = std::max(0.0f, duration - envelope.release);
    if (t < releaseStart) {
        return held(t);
    }
    const float rest = (duration - t) / (duration - releaseStart);
    // The release falls from the level held when it starts, so a note released during its attack
    // or decay does not jump.
    return held(releaseStart) * rest * rest;
}

float ClipSynth::Wave(Waveform waveform, double phase, float frequency) {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(TWO_PI * phase));
        case Waveform::Square:
            // The factors 4/pi and 8/pi^2 come from the Fourier series of a square and a triangle
            // of height 1.
            return 4.0f / pi * OddHarmonics(phase, frequency, [](int k) { return 1.0 / k; });
        case Waveform::Triangle:
            return 8.0f / (pi * pi) * OddHarmonics(phase, frequency, [](int k) {
                       // The signs alternate: k = 1, 3, 5, 7 give +, -, +, -. Without that the
                       // harmonics would not add up to a triangle.
                       const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
                       return sign / (static_cast<double>(k) * k);
                   });
    }
    return 0.0f;
}

Samples ClipSynth::Tone(const ToneDesc& desc) {
    // Equal ends make the ratio in RenderSweep 1, so the pitch stays put.
    return Sweep({.waveform = desc.waveform,
                  .fromFrequency = desc.frequency,
                  .toFrequency = desc.frequency,
                  .duration = desc.duration,
                  .amplitude = desc.amplitude,
                  .envelope = desc.envelope});
}

namespace {

SynthKey& AddEnvelope(SynthKey& key, const Envelope& envelope) {
    return key.Add(envelope.attack).Add(envelope.decay).Add(envelope.sustain).Add(envelope.release);
}

}  // namespace

Samples ClipSynth::Sweep(const SweepDesc& desc) {
    // The letter keeps sweeps and noise bursts apart. Every field that changes the samples must go
    // into the key; with one left out, two different sounds would share a block.
    SynthKey key('s');
    key.Add(static_cast<uint32_t>(desc.waveform))
        .Add(desc.fromFrequency)
        .Add(desc.toFrequency)
        .Add(desc.duration)
        .Add(desc.amplitude);
    // Get runs the lambda before it returns, so capturing desc by reference is enough.
    return SynthCache::Get(AddEnvelope(key, desc.envelope).Value(),
                           [&desc] { return RenderSweep(desc); });
}

Samples ClipSynth::Noise(const NoiseDesc& desc) {
    SynthKey key('n');
    key.Add(desc.duration).Add(desc.amplitude).Add(desc.highPass).Add(desc.lowPass).Add(desc.seed);
    return SynthCache::Get(AddEnvelope(key, desc.envelope).Value(),
                           [&desc] { return RenderNoise(desc); });
}

Samples ClipSynth::RenderSweep(const SweepDesc& desc) {
    Samples out(Frames(desc.duration));
    // The start frequency is a divisor and must not be 0. Halfway from 880 to 440 Hz the pitch is
    // 880 x 0.5^0.5, about 622 Hz.
    const double ratio = static_cast<double>(desc.toFrequency) / desc.fromFrequency;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate();
        const float frequency =
            static_cast<float>(desc.fromFrequency * std::pow(ratio, t / desc.duration));
        out[i] = desc.amplitude * EnvelopeLevel(desc.envelope, t, desc.duration) *
                 Wave(desc.waveform, phase, frequency);
        // Summing the steps keeps the wave continuous while the pitch moves; frequency times t
        // would not. Dropping whole cycles keeps the phase small and precise.
        phase += frequency / SampleRate();
        phase -= std::floor(phase);
    }
    return out;
}

Samples ClipSynth::RenderNoise(const NoiseDesc& desc) {
    Samples out(Frames(desc.duration));
    // Xorshift never leaves 0, so seed 0 is replaced and sounds like seed 1.
    uint32_t state = desc.seed == 0 ? 1u : desc.seed;
    // A coefficient of 0 keeps belowHighPass at 0, so nothing is subtracted; a low-pass
    // coefficient of 1 makes the output follow its input exactly.
    const float highPass = desc.highPass > 0.0f ? OnePole(desc.highPass) : 0.0f;
    const float lowPass = desc.lowPass > 0.0f ? OnePole(desc.lowPass) : 1.0f;
    float belowHighPass = 0.0f;
    float filtered = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // xorshift32: cheap, and the same seed always gives the same burst.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // The high-pass is the noise minus its own low-passed copy; that difference then feeds the
        // low-pass.
        belowHighPass += highPass * (white - belowHighPass);
        filtered += lowPass * ((white - belowHighPass) - filtered);
        const float t = static_cast<float>(i) / SampleRate();
        out[i] = desc.amplitude * EnvelopeLevel(desc.envelope, t, desc.duration) * filtered;
    }
    return out;
}

Samples ClipSynth::Chord(const ChordDesc& desc) {
    Samples out(Frames(desc.duration));
    if (desc.frequencies.empty()) {
        return out;
    }
    // Each tone is rendered at the full amplitude, so three tones are mixed at a third each to
    // keep the sum near that amplitude.
    const float share = 1.0f / static_cast<float>(desc.frequencies.size());
    for (float frequency : desc.frequencies) {
        MixAt(out,
              Tone({.waveform = desc.waveform,
                    .frequency = frequency,
                    .duration = desc.duration,
                    .amplitude = desc.amplitude,
                    .envelope = desc.envelope}),
              0.0f, share);
    }
    return out;
}

void ClipSynth::MixAt(Samples& into, const Samples& part, float atSeconds, float gain) {
    const std::size_t start = Frames(atSeconds);
    // A gap between the old end and the start of the part becomes silence.
    if (into.size() < start + part.size()) {
        into.resize(start + part.size(), 0.0f);
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        into[start + i] += gain * part[i];
    }
}

AudioClip ClipSynth::Finish(std::string name, Samples samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0.0f) {
        // A loudest sample of 1.5 and a peak of 0.6 give 0.4. Quiet mixes are raised too, so only
        // the balance between parts matters before this.
        const float scale = std::clamp(peak, 0.0f, 0.99f) / loudest;
        for (float& s : samples) {
            s *= scale;
        }
    }
    return AudioClip(std::move(name), 1, std::move(samples));
}

}  // namespace engine
