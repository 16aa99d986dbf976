/*
 * Passes playback calls on to the backend in use and remembers only the mute flag itself.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    Audio::Backend().PlayOneShot(oneShot, volume * volumeScale);
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    AudioBackend& backend = Audio::Backend();
    // Handed over before the music starts, because PlayMusic takes no volume. Changing the field
    // alone does not reach a clip that is already playing.
    backend.SetMusicVolume(volume);
    backend.PlayMusic(*clip, loop);
}

void AudioSource::Pause() {
    Audio::Backend().PauseMusic();
}

void AudioSource::UnPause() {
    Audio::Backend().ResumeMusic();
}

void AudioSource::Stop() {
    Audio::Backend().StopMusic();
}

bool AudioSource::IsPlaying() const {
    return Audio::Backend().IsMusicPlaying();
}

void AudioSource::SetMute(bool muted) {
    mute = muted;
    Audio::Backend().SetMasterVolume(muted ? 0.0f : 1.0f);
}

}  // namespace engine
