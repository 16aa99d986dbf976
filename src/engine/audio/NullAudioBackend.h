#pragma once
// A backend that plays nothing. A World's Audio holds one until the app sets a real backend,
// and again after SetBackend(nullptr); a test that wants to see the calls sets a
// RecordingAudioBackend instead.
#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing: the backend in use until the app installs a real one.
class NullAudioBackend final : public AudioBackend {
public:
    void Open() override {}
    void Close() override {}
    void PlayOneShot(const AudioClip&, float) override {}
    void PlayMusic(const AudioClip&, bool) override {}
    void PauseMusic() override {}
    void ResumeMusic() override {}
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
    [[nodiscard]] bool IsMusicPlaying() const override { return false; }
    void SetMasterVolume(float) override {}
    void PauseAll() override {}
    void ResumeAll() override {}
};

}  // namespace engine
