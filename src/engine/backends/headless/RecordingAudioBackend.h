#pragma once
// An audio backend for tests: plays nothing and records every call in order, with the clip's
// name, the volume and the loop flag, so a test can assert on what the game asked to hear.
// It also keeps the music channel's state, so IsMusicPlaying answers as a real mixer would.
// NOTE: no time passes here, so music played without looping never ends by itself.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioCallKind {
    Open,
    Close,
    PlayOneShot,
    PlayMusic,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    SetMusicVolume,
    SetMasterVolume,
    PauseAll,
    ResumeAll,
};

struct AudioCall {
    AudioCallKind kind = AudioCallKind::Open;
    std::string clip;     // PlayOneShot, PlayMusic
    float volume = 0.0f;  // PlayOneShot, SetMusicVolume, SetMasterVolume
    bool loop = false;    // PlayMusic
};

class RecordingAudioBackend final : public AudioBackend {
public:
    void Open() override;
    void Close() override;
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, bool loop) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    [[nodiscard]] bool IsMusicPlaying() const override;
    void SetMasterVolume(float volume) override;
    void PauseAll() override;
    void ResumeAll() override;

    [[nodiscard]] const std::vector<AudioCall>& Calls() const { return calls; }
    [[nodiscard]] std::vector<AudioCall> Calls(AudioCallKind kind) const;
    void Clear() { calls.clear(); }

    [[nodiscard]] float MasterVolume() const { return masterVolume; }
    [[nodiscard]] float MusicVolume() const { return musicVolume; }
    // The name of the clip on the music channel; empty once stopped.
    [[nodiscard]] const std::string& MusicClip() const { return musicClip; }
    [[nodiscard]] bool IsMusicPaused() const { return musicPaused; }

private:
    void Record(AudioCallKind kind, std::string clip = {}, float volume = 0.0f, bool loop = false);

    std::vector<AudioCall> calls;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    std::string musicClip;
    bool musicPaused = false;
    bool allPaused = false;
};

}  // namespace engine
