/*
 * Plays effects and one music track through a single audio source, and keeps the mute and music
 * switches in the preference store. Each effect runs as a routine that counts itself in its
 * record, plays once, waits, then uncounts itself. Music calls move musicState between playing,
 * paused and stopped, and the toggles rely on that state to decide whether to touch the track.
 * Awake claims the shared instance before Start applies the stored mute setting.
 */
#include "audio/SoundManager.h"

#include <nlohmann/json.hpp>

#include "audio/AudioChannel.h"
#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PrefsStore.h"

namespace game {
namespace {

// A play gives its overlap slot back this far into its clip, before the clip has ended.
constexpr float SLOT_HOLD_FRACTION = 0.7f;

}  // namespace

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    StartRoutine(CRPlaySound(&sound, autoScaleVolume, maxVolumeScale));
}

// NOTE: `sound` is a record of this manager (or outlives it): the routine ends with the manager.
engine::Routine SoundManager::CRPlaySound(Sound* sound, bool autoScaleVolume,
                                          float maxVolumeScale) {
    // A record without a clip has nothing to play and holds no slot.
    if (!sound->clip || sound->simultaneousPlayCount >= MAX_SIMULTANEOUS_PLAYS) {
        co_return;
    }
    sound->simultaneousPlayCount += 1;
    float volumeScale = maxVolumeScale;
    // The count already includes this play, so with a maxVolumeScale of 1 the first is at full
    // volume, the third at 1/3 and the seventh at 1/7; an eighth was turned away above.
    if (autoScaleVolume && sound->simultaneousPlayCount >= 1) {
        volumeScale /= static_cast<float>(sound->simultaneousPlayCount);
    }
    // The routine's own reference keeps the clip alive through the wait, even if the record is
    // given another.
    std::shared_ptr<const engine::AudioClip> clip = sound->clip;
    AudioSource().PlayOneShot(*clip, volumeScale);
    // A 2 s clip holds its slot for 1.4 s.
    co_await engine::WaitSeconds(SLOT_HOLD_FRACTION * clip->Length());
    sound->simultaneousPlayCount -= 1;
}

void SoundManager::PlayMusic(const Sound& music, bool loop) {
    if (IsMusicOff()) {
        // The request is not remembered: musicState stays as it was, and ToggleMusic later resumes
        // only a paused track.
        return;
    }
    engine::AudioSource& channel = AudioSource();
    channel.clip = music.clip;
    channel.loop = loop;
    channel.Play();
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    // Only a playing track becomes Paused, so ResumeMusic cannot restart one that was stopped.
    if (musicState == PlayingState::Playing) {
        AudioSource().Pause();
        musicState = PlayingState::Paused;
    }
}

void SoundManager::ResumeMusic() {
    if (musicState == PlayingState::Paused) {
        AudioSource().UnPause();
        musicState = PlayingState::Playing;
    }
}

void SoundManager::StopMusic() {
    AudioSource().Stop();
    musicState = PlayingState::Stopped;
}

bool SoundManager::IsMuted() {
    return engine::World::Current().Service<engine::PrefsStore>().GetInt(MUTE_PREF_KEY, 0) == MUTED;
}

bool SoundManager::IsMusicOff() {
    return engine::World::Current().Service<engine::PrefsStore>().GetInt(MUSIC_PREF_KEY,
                                                                         MUSIC_ON) == MUSIC_OFF;
}

void SoundManager::ToggleMute() {
    bool wasMuted = IsMuted();
    Service<engine::PrefsStore>().SetInt(MUTE_PREF_KEY, wasMuted ? UN_MUTED : MUTED);
    // The store is written first, so a listener that calls IsMuted already reads the new value.
    MuteStatusChanged.Raise(!wasMuted);
    SetMute(!wasMuted);
}

void SoundManager::ToggleMusic() {
    engine::PrefsStore& store = Service<engine::PrefsStore>();
    if (IsMusicOff()) {
        store.SetInt(MUSIC_PREF_KEY, MUSIC_ON);
        if (musicState == PlayingState::Paused) {
            ResumeMusic();
        }
        MusicStatusChanged.Raise(true);
    } else {
        store.SetInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState == PlayingState::Playing) {
            PauseMusic();
        }
        MusicStatusChanged.Raise(false);
    }
}

engine::AudioSource& SoundManager::AudioSource() {
    if (!audioSource) {
        // An existing channel is adopted before one is added.
        audioSource = gameObject().GetComponent<AudioChannel>();
        if (!audioSource) {
            audioSource = &gameObject().AddComponent<AudioChannel>();
        }
    }
    return audioSource->source;
}

void SoundManager::SetMute(bool isMuted) {
    AudioSource().SetMute(isMuted);
}

void SoundManager::Fields(engine::FieldVisitor& v) {
    v("background", background);
    v("button", button);
    v("coin", coin);
    v("item", item);
    v("scored", scored);
    v("bonusScore", bonusScore);
    v("fall", fall);
    v("obstacle", obstacle);
    v("rewarded", rewarded);
    v("unlock", unlock);
    v("tick", tick);
}

void SoundManager::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::KeepFirst);
}

void SoundManager::Start() {
    // A copy that lost the claim in Awake must not get here, since SetMute could add a channel to
    // its object.
    if (Instance.Get() == this) {
        SetMute(IsMuted());
    }
}

void SoundManager::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

void SoundManager::Report(nlohmann::json& out) const {
    if (Instance.Get() != this) {
        return;
    }
    out["muted"] = IsMuted();
    out["musicOff"] = IsMusicOff();
    out["musicState"] = static_cast<int>(musicState);
}

}  // namespace game
