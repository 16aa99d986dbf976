/*
 * Writes a clip as a RIFF file: a 44-byte header followed by the 16-bit samples. Everything is put
 * out byte by byte through the two helpers, so the result does not depend on the machine's byte
 * order.
 */
#include "WavFile.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace engine::test {

namespace {

// Low byte first, as RIFF wants it: 44100, or 0xAC44, goes out as 44 AC.
void Put16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xffff));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
    const std::vector<int16_t> stereo = clip.ToStereoPcm16();
    const auto channels = static_cast<uint16_t>(clip.Channels());
    const auto dataBytes = static_cast<uint32_t>(clip.FrameCount() * channels * 2);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, so it is 44 - 8 = 36 plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, AudioClip::SAMPLE_RATE);
    Put32(out, AudioClip::SAMPLE_RATE * channels * 2u);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    // The stereo form doubles mono, so a mono file takes every other sample.
    for (std::size_t i = 0; i < stereo.size(); i += 2 / channels) {
        Put16(out, static_cast<uint16_t>(stereo[i]));
    }
    return static_cast<bool>(out);
}

}  // namespace engine::test
