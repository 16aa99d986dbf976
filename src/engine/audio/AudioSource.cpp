#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The source is a value inside a component: it plays through the World that runs the frame.
AudioBackend& CurrentBackend() {
    return World::Current().Service<Audio>().Backend();
}

}  // namespace

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    CurrentBackend().PlayOneShot(oneShot, volume * volumeScale);
}

void AudioSource::Play() {
    if (!clip) {
        return;
    }
    AudioBackend& backend = CurrentBackend();
    backend.SetMusicVolume(volume);
    backend.PlayMusic(*clip, loop);
}

void AudioSource::Pause() {
    CurrentBackend().PauseMusic();
}

void AudioSource::UnPause() {
    CurrentBackend().ResumeMusic();
}

void AudioSource::Stop() {
    CurrentBackend().StopMusic();
}

bool AudioSource::IsPlaying() const {
    return CurrentBackend().IsMusicPlaying();
}

void AudioSource::SetMute(bool muted) {
    mute = muted;
    CurrentBackend().SetMasterVolume(muted ? 0.0f : 1.0f);
}

}  // namespace engine
