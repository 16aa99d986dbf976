#pragma once
// A clip: a named piece of sound, mono or stereo, kept as 16-bit or float samples at 44100 Hz.
//
//   AudioClip coin("coin", 1, std::vector<float>{...});   // float samples in [-1, 1]
//   AudioClip click("click", 2, std::vector<int16_t>{...}); // interleaved left, right
//
// A clip never changes after it is made; assigning another clip over it counts as a new clip
// (it gets a new Id), so a backend may cache its converted copy by address and Id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // An empty clip: no name, no samples, length 0.
    AudioClip();
    // Samples are interleaved by channel. Throws std::invalid_argument when channels is not 1 or
    // 2 or the sample count is not a whole number of frames.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    AudioClip(std::string name, int channels, std::vector<int16_t> samples);

    AudioClip(const AudioClip& other);
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(const AudioClip& other);
    AudioClip& operator=(AudioClip&& other) noexcept;
    ~AudioClip() = default;

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] int Channels() const { return channels; }
    [[nodiscard]] std::size_t FrameCount() const;
    // Length in seconds.
    [[nodiscard]] float Length() const;
    [[nodiscard]] bool IsFloat() const { return std::holds_alternative<std::vector<float>>(data); }
    // One sample as a float in [-1, 1], whatever the clip stores.
    [[nodiscard]] float Sample(std::size_t frame, int channel) const;
    // The largest absolute sample, in [0, 1] for a clip that does not clip.
    [[nodiscard]] float Peak() const;
    // Interleaved stereo 16-bit samples (mono is doubled), the form the mixer plays.
    [[nodiscard]] std::vector<int16_t> ToStereoPcm16() const;
    // Unique per made or assigned clip; never 0.
    [[nodiscard]] uint64_t Id() const { return id; }

private:
    static uint64_t NextId();

    std::string name;
    int channels = 1;
    std::variant<std::vector<float>, std::vector<int16_t>> data;
    uint64_t id = 0;
};

}  // namespace engine
