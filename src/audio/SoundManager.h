#pragma once
// SoundManager: the game's one audio service. Short effects and one background track go
// through a single channel, the AudioChannel on the manager's own object.
//
//   SoundManager::Instance->PlaySound(SoundManager::Instance->coin);
//
// At most 7 plays of one record hold an overlap slot at a time; each further overlapping play
// is softer (1/n for the n-th), a request beyond the limit is dropped, and a slot is given back
// after 70 % of the clip's length. Two switches persist in the preference store: mute
// ("MutePreference", 1 = muted) silences the whole channel, music ("MusicPreference",
// 0 = off) pauses and resumes the background track.
//
// A long-lived service: the first one made keeps the role for the whole program run and
// survives scene loads; a copy brought in by a later scene destroys its own object at once.
#include <nlohmann/json_fwd.hpp>
#include "common/GameTags.h"
#include "common/SingleInstance.h"

#include "audio/Sound.h"
#include "common/Event.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioChannel;

enum class PlayingState : int { Playing = 0, Paused = 1, Stopped = 2 };

class SoundManager : public engine::ComponentT<SoundManager> {
public:
    static inline game::InstanceRef<SoundManager> Instance{
        "the Gameplay scene's sound object (BuildSound), kept across scene loads"};
    using OnMuteStatusChanged = std::function<void(bool isMuted)>;
    using OnMusicStatusChanged = std::function<void(bool isOn)>;
    static inline Event<bool> MuteStatusChanged;
    static inline Event<bool> MusicStatusChanged;

    static constexpr const char* MUTE_PREF_KEY = "MutePreference";
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
    static constexpr int MUSIC_OFF = 0;
    static constexpr int MUSIC_ON = 1;
    // Plays of one record that may hold a slot at the same time.
    static constexpr int MAX_SIMULTANEOUS_PLAYS = 7;

    Sound background;
    Sound button;
    Sound coin;
    Sound item;
    Sound scored;
    Sound bonusScore;
    Sound fall;
    Sound obstacle;
    Sound rewarded;
    Sound unlock;
    Sound tick;

    // Starts CRPlaySound: the sound starts in this frame. `sound` is one of this manager's
    // records (the counter in it must outlive the play's slot).
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);
    // Plays the record's clip as the channel's track, unless the music is switched off.
    void PlayMusic(const Sound& music, bool loop = true);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    [[nodiscard]] PlayingState MusicState() const { return musicState; }

    // Read from the store on every call.
    [[nodiscard]] static bool IsMuted();
    [[nodiscard]] static bool IsMusicOff();
    void ToggleMute();
    void ToggleMusic();

    // The channel on the manager's own object, looked up again if it is ever gone.
    [[nodiscard]] engine::AudioSource& AudioSource();

    [[nodiscard]] int ExecutionOrder() const override { return execution_order::SERVICES; }
    void Fields(engine::FieldVisitor& v) override;
    void Refs(engine::RefVisitor& v) override { v(audioSource); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    engine::Routine CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale);
    void SetMute(bool isMuted);

    engine::Ref<AudioChannel> audioSource;
    PlayingState musicState = PlayingState::Stopped;
};

}  // namespace game
