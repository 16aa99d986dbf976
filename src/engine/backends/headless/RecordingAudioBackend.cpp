/*
 * Logs each audio command through Record and then updates a small model of the music channel. The
 * clip name and two separate pause flags in that model decide what IsMusicPlaying answers.
 */
#include "engine/backends/headless/RecordingAudioBackend.h"

namespace engine {

void RecordingAudioBackend::Record(AudioCallKind kind, std::string clip, float volume, bool loop) {
    calls.push_back({.kind = kind, .clip = std::move(clip), .volume = volume, .loop = loop});
}

void RecordingAudioBackend::Open() {
    Record(AudioCallKind::Open);
}

// Clears the channel and both pauses, but the volumes and the recorded calls stay.
void RecordingAudioBackend::Close() {
    Record(AudioCallKind::Close);
    musicClip.clear();
    musicPaused = false;
    allPaused = false;
}

void RecordingAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    Record(AudioCallKind::PlayOneShot, clip.Name(), volume);
}

// The new clip replaces the old one and lifts a music pause, but not a pause of everything.
void RecordingAudioBackend::PlayMusic(const AudioClip& clip, bool loop) {
    Record(AudioCallKind::PlayMusic, clip.Name(), 0.0f, loop);
    musicClip = clip.Name();
    musicPaused = false;
}

void RecordingAudioBackend::PauseMusic() {
    Record(AudioCallKind::PauseMusic);
    // With no clip there is nothing to pause, so the flag stays false.
    musicPaused = !musicClip.empty();
}

void RecordingAudioBackend::ResumeMusic() {
    Record(AudioCallKind::ResumeMusic);
    musicPaused = false;
}

void RecordingAudioBackend::StopMusic() {
    Record(AudioCallKind::StopMusic);
    musicClip.clear();
    musicPaused = false;
}

void RecordingAudioBackend::SetMusicVolume(float volume) {
    Record(AudioCallKind::SetMusicVolume, {}, volume);
    musicVolume = volume;
}

bool RecordingAudioBackend::IsMusicPlaying() const {
    return !musicClip.empty() && !musicPaused && !allPaused;
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    Record(AudioCallKind::SetMasterVolume, {}, volume);
    masterVolume = volume;
}

// Kept apart from the music's own pause: music paused before PauseAll is still paused after
// ResumeAll.
void RecordingAudioBackend::PauseAll() {
    Record(AudioCallKind::PauseAll);
    allPaused = true;
}

void RecordingAudioBackend::ResumeAll() {
    Record(AudioCallKind::ResumeAll);
    allPaused = false;
}

// Returns copies in call order, which stay valid after Clear.
std::vector<AudioCall> RecordingAudioBackend::Calls(AudioCallKind kind) const {
    std::vector<AudioCall> matching;
    for (const AudioCall& call : calls) {
        if (call.kind == kind) {
            matching.push_back(call);
        }
    }
    return matching;
}

}  // namespace engine
