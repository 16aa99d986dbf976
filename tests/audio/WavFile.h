#pragma once
// Writes a clip as a 16-bit PCM .wav file, so a synthesized sound can be listened to or
// measured with sox.
#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace engine::test {

// False when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace engine::test
