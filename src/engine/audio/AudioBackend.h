#pragma once
// What plays sound: a mixer with any number of overlapping one-shot plays and one music
// channel. The game talks to it only through AudioSource; the app picks the backend (SDL_mixer
// on the desktop, a recording one in tests) and hands it to its World's Audio.
//
// Volumes are in [0, 1]. A backend keeps working when it has no device: it just stays silent.
// Clips are passed by reference and must outlive their plays; a backend may keep a converted
// copy of a clip keyed by its address and Id.
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Open() = 0;
    // Stops everything and frees the device; Open may be called again afterwards.
    virtual void Close() = 0;

    // Plays the clip once on a free channel; when none is free the oldest one-shot gives way.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;

    // The music channel holds one clip at a time; PlayMusic replaces it and starts from the top.
    virtual void PlayMusic(const AudioClip& clip, bool loop) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // True while the music clip is sounding: started, not ended or stopped, and not paused
    // (by PauseMusic or PauseAll).
    [[nodiscard]] virtual bool IsMusicPlaying() const = 0;

    // Scales everything, music included; 0 mutes.
    virtual void SetMasterVolume(float volume) = 0;
    // For the app going to the background: holds every channel where it is. ResumeAll brings
    // back what was sounding; music paused by PauseMusic stays paused.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
};

}  // namespace engine
