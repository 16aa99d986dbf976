#pragma once
// An audio channel as the game sees it: overlapping one-shot effects, plus one current clip
// (the music) that can be played, paused, resumed and stopped, and a mute switch.
//
//   source.PlayOneShot(*clips.coin, 0.5f);
//   source.clip = clips.background;
//   source.loop = true;
//   source.Play();
//
// It holds no sound itself: every call goes to the backend of the current World's Audio.
// NOTE: the backend has one music channel and one master volume, so two sources share them:
// the last Play wins and muting one mutes all. The game has a single source.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource {
public:
    // The clip that Play starts; kept alive by the source while it is set.
    std::shared_ptr<const AudioClip> clip;
    bool loop = true;
    // Scales the one-shots and the clip, in [0, 1]; read at each play.
    float volume = 1.0f;

    // Plays `oneShot` once at volume x volumeScale, over whatever is sounding already.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // Starts `clip` from the beginning (nothing when no clip is set).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // True while the clip is sounding, not paused.
    [[nodiscard]] bool IsPlaying() const;

    // Silences everything, the clip included, without stopping or pausing anything.
    void SetMute(bool muted);
    [[nodiscard]] bool IsMuted() const { return mute; }

private:
    bool mute = false;
};

}  // namespace engine
