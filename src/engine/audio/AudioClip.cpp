/*
 * Stores interleaved samples in one of two formats and converts them on demand, to float for
 * Sample and Peak and to 16-bit stereo for ToStereoPcm16. Both sample constructors go through
 * CheckLayout, so later code can divide by the channel count and index whole frames without
 * checks. Construction, copying, moving and assignment from another clip draw fresh ids from one
 * atomic counter.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The channel count is tested first because the modulo would divide by zero on 0 channels. Five
// samples pass as mono but throw as stereo.
void CheckLayout(int channels, std::size_t sampleCount) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("AudioClip: channels must be 1 or 2, got " +
                                    std::to_string(channels));
    }
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("AudioClip: " + std::to_string(sampleCount) +
                                    " samples are not a whole number of stereo frames");
    }
}

// The nearest step, halves away from zero as lround would give, without a call a sample: in
// double the product and the half are exact. Not a number is silence.
int16_t ToPcm16(float sample) {
    // NaN is caught before the clamp, which would let it through to an integer cast that is
    // undefined for it.
    const float clamped = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    const double scaled = static_cast<double>(clamped) * 32767.0;
    // The cast drops the fraction, so the half is added away from zero: 0.5 scales to 16383.5 and
    // gives 16384. Full scale reaches 32767.5 and still fits as 32767.
    return static_cast<int16_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
}

}  // namespace

uint64_t AudioClip::NextId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

AudioClip::AudioClip() : id(NextId()) {}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name(std::move(name)), channels(channels), id(NextId()) {
    CheckLayout(channels, samples.size());
    data = std::move(samples);
}

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples)
    : name(std::move(name)), channels(channels), id(NextId()) {
    CheckLayout(channels, samples.size());
    data = std::move(samples);
}

AudioClip::AudioClip(const AudioClip& other)
    : name(other.name), channels(other.channels), data(other.data), id(NextId()) {}

AudioClip::AudioClip(AudioClip&& other) noexcept
    : name(std::move(other.name)),
      channels(other.channels),
      data(std::move(other.data)),
      id(NextId()) {
    // The moved-from clip now holds other samples, so it counts as another clip too.
    other.id = NextId();
}

AudioClip& AudioClip::operator=(const AudioClip& other) {
    // Self-assignment leaves the samples as they are, so the id stays and a copy cached under it
    // remains valid.
    if (this != &other) {
        name = other.name;
        channels = other.channels;
        data = other.data;
        id = NextId();
    }
    return *this;
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this != &other) {
        name = std::move(other.name);
        channels = other.channels;
        data = std::move(other.data);
        id = NextId();
        other.id = NextId();
    }
    return *this;
}

std::size_t AudioClip::FrameCount() const {
    const std::size_t samples = std::visit([](const auto& v) { return v.size(); }, data);
    return samples / static_cast<std::size_t>(channels);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(FrameCount()) / SAMPLE_RATE);
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    // Stereo frame 3, channel 1 is index 7. Nothing here checks the range, so the caller keeps
    // frame below FrameCount and channel below the channel count.
    const std::size_t index =
        frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
    if (const auto* floats = std::get_if<std::vector<float>>(&data)) {
        return (*floats)[index];
    }
    // Dividing by 32768 maps the lowest value, -32768, to exactly -1; the highest, 32767, lands
    // just under 1.
    return static_cast<float>(std::get<std::vector<int16_t>>(data)[index]) / 32768.0f;
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    const std::size_t frames = FrameCount();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            peak = std::max(peak, std::abs(Sample(frame, channel)));
        }
    }
    return peak;
}

std::vector<int16_t> AudioClip::ToStereoPcm16() const {
    const std::size_t frames = FrameCount();
    std::vector<int16_t> out(frames * 2);
    // Left from the first channel, right from the last: the one channel twice for mono.
    const auto step = static_cast<std::size_t>(channels);
    const auto fill = [&](const auto& sampleAt) {
        for (std::size_t frame = 0; frame < frames; ++frame) {
            out[frame * 2] = sampleAt(frame * step);
            // With one channel the step is 1 and both sides read the same sample; in stereo, frame
            // 3 reads samples 6 and 7.
            out[frame * 2 + 1] = sampleAt(frame * step + step - 1);
        }
    };
    if (const auto* pcm = std::get_if<std::vector<int16_t>>(&data)) {
        fill([pcm](std::size_t i) { return (*pcm)[i]; });
    } else {
        const auto& floats = std::get<std::vector<float>>(data);
        fill([&floats](std::size_t i) { return ToPcm16(floats[i]); });
    }
    return out;
}

}  // namespace engine
