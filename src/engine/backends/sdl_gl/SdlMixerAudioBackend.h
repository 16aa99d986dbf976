#pragma once
// Sound through SDL_mixer. Channel 0 is kept for the music, which plays as a looping chunk so
// synthesized clips need no decoder; the other channels take the one-shots. Each clip is
// converted to the device's 16-bit stereo form once, at its first play, and kept.
//
// Open owns SDL's audio subsystem (the window code inits video on its own). When no device
// can be opened it logs one warning and carries on with SDL's "dummy" driver, which plays
// into nothing in real time; if even that fails, every call is a silent no-op.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int CHANNEL_COUNT = 16;
    static constexpr int MUSIC_CHANNEL = 0;

    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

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

    // The SDL audio driver playing ("pulseaudio", "dummy", ...); empty while closed or silent.
    [[nodiscard]] std::string DriverName() const;
    // Clips converted and kept so far.
    [[nodiscard]] std::size_t CachedClipCount() const { return cache.size(); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // pcm comes first so the chunk that points into it is freed before it.
    struct CachedChunk {
        uint64_t clipId = 0;
        std::vector<int16_t> pcm;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };

    static bool TryOpenDevice(std::string& error);
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool open = false;
    bool musicPaused = false;
    bool allPaused = false;
    float musicVolume = 1.0f;
    float masterVolume = 1.0f;
    std::unordered_map<const AudioClip*, CachedChunk> cache;
};

}  // namespace engine
