/*
 * Drives the sound manager in a small test world and reads back what reached a backend that
 * records audio calls. The fixture connects the backend, places a channel and a manager, steps one
 * frame and clears the record, so a test sees the calls it causes itself. Sound effects are
 * checked through the recorded volumes and the count of slots in use, which are given back as the
 * world is stepped. Music is checked through the manager's state beside the pause, resume and stop
 * calls. The mute and music switches live in the preferences store, where the static queries find
 * them without a manager.
 */
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/AudioChannel.h"
#include "audio/GameClips.h"
#include "engine/audio/Audio.h"
#include "engine/backends/headless/RecordingAudioBackend.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioCallKind;
using game::PlayingState;
using game::SoundManager;

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        // The backend goes in before the manager exists, so nothing the manager does at its start
        // can miss it.
        world->Service<engine::Audio>().SetBackend(backend);
        // Static, so the clips are synthesized once per process and reused by every later fixture.
        static const game::GameClips clips = game::MakeGameClips();
        engine::GameObject& object = world->CreateObject("SoundManager");
        object.AddComponent<game::AudioChannel>();
        manager = &object.AddComponent<SoundManager>();
        // The tick record gets no clip, and the test of a record without one relies on that.
        manager->background.clip = clips.background;
        manager->coin.clip = clips.coin;
        manager->scored.clip = clips.scored;
        // The first frame applies the stored switches. Clearing the record afterwards keeps those
        // start-up calls out of the tests' counts.
        world.Step();
        backend->Clear();
    }

    // Volumes come back in the order of the plays, so a test can compare the whole sequence at
    // once.
    std::vector<float> OneShotVolumes(const std::string& clip) const {
        std::vector<float> volumes;
        for (const engine::AudioCall& call : backend->Calls(AudioCallKind::PlayOneShot)) {
            if (call.clip == clip) {
                volumes.push_back(call.volume);
            }
        }
        return volumes;
    }

    // Frames of 1/60 s until the slot of a play of `sound` is given back.
    static int SlotFrames(const game::Sound& sound) {
        // The cast drops the part of a frame, and the 2 added carries the count past the moment of
        // release. A clip of 0.25 s holds its slot for 0.175 s, or 10.5 frames, which gives 10 + 2
        // = 12.
        return static_cast<int>(0.7f * sound.clip->Length() / testing_support::FRAME) + 2;
    }

    // Declared before the world, so it is built first and destroyed last. The world's audio
    // service is given the same object that the tests read.
    std::shared_ptr<engine::RecordingAudioBackend> backend =
        std::make_shared<engine::RecordingAudioBackend>();
    testing_support::TestWorld world;
    // Points to a component of an object in the world, so it is valid until that object is
    // destroyed.
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, EightPlaysInOneFrameSoundSevenSofterAndDropTheEighth) {
    // No frame is stepped between the plays, so no slot can come back. The n-th play sounds at
    // 1/n: 1, 0.5, 0.333 and so on down to 1/7, and the eighth makes no call at all.
    for (int i = 0; i < 8; ++i) {
        manager->PlaySound(manager->coin);
    }
    std::vector<float> volumes = OneShotVolumes("coin");
    ASSERT_EQ(volumes.size(), 7u);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_FLOAT_EQ(volumes[n - 1], 1.0f / static_cast<float>(n)) << "play " << n;
    }
    EXPECT_EQ(manager->coin.simultaneousPlayCount, 7);
}

TEST_F(SoundManagerTest, SlotsComeBackAfterSeventyPercentOfTheClip) {
    for (int i = 0; i < 7; ++i) {
        manager->PlaySound(manager->coin);
    }
    float hold = 0.7f * manager->coin.clip->Length();
    // One frame short of the whole frames in the hold: 10.5 frames give 9. The second step below
    // then adds the 3 frames left up to SlotFrames.
    int framesBefore = static_cast<int>(hold / testing_support::FRAME) - 1;
    world.Step(framesBefore);
    manager->PlaySound(manager->coin);
    EXPECT_EQ(OneShotVolumes("coin").size(), 7u) << "still full just before the slots free";

    world.Step(SlotFrames(manager->coin) - framesBefore);
    // Zero also shows that the refused play took no slot, since one taken that late would still be
    // held now.
    EXPECT_EQ(manager->coin.simultaneousPlayCount, 0);
    backend->Clear();
    manager->PlaySound(manager->coin);
    EXPECT_EQ(OneShotVolumes("coin"), std::vector<float>{1.0f});
}

TEST_F(SoundManagerTest, DifferentRecordsNeverLimitOrSoftenEachOther) {
    for (int i = 0; i < 7; ++i) {
        manager->PlaySound(manager->coin);
    }
    manager->PlaySound(manager->scored);
    EXPECT_EQ(OneShotVolumes("scored"), std::vector<float>{1.0f});
}

TEST_F(SoundManagerTest, MaxVolumeScaleAndNoAutoScaling) {
    // The given volume is the ceiling that gets divided: 0.5 / 1, then 0.5 / 2. The third play has
    // scaling off and sounds at 0.8 as given, not at 0.8 / 3, although two slots are in use.
    manager->PlaySound(manager->coin, true, 0.5f);
    manager->PlaySound(manager->coin, true, 0.5f);
    manager->PlaySound(manager->coin, false, 0.8f);
    EXPECT_EQ(OneShotVolumes("coin"), (std::vector<float>{0.5f, 0.25f, 0.8f}));
}

TEST_F(SoundManagerTest, ARecordWithoutAClipPlaysNothingAndHoldsNoSlot) {
    manager->PlaySound(manager->tick);
    EXPECT_TRUE(backend->Calls(AudioCallKind::PlayOneShot).empty());
    EXPECT_EQ(manager->tick.simultaneousPlayCount, 0);
}

// A false hasMute or hasMusic leaves that key out of the store, and the number beside it is then
// unused.
struct StoredSwitchCase {
    const char* name;
    bool hasMute;
    int mute;
    bool hasMusic;
    int music;
    bool muted;
    bool musicOff;
};

TEST_F(SoundManagerTest, StoredSwitchesReadAsTheirMeaning) {
    // The two switches read unknown values by different tests: mute holds for 1 alone among the
    // values here, while music is off for 0 alone. A missing key means sound and music are on.
    const StoredSwitchCase cases[] = {
        {"empty store", false, 0, false, 0, false, false},
        {"muted, music off", true, 1, true, 0, true, true},
        {"2 counts as not muted and music on", true, 2, true, 2, false, false},
        {"explicit unmuted, music on", true, 0, true, 1, false, false},
    };
    engine::PrefsStore& store = testing_support::CurrentPrefs();
    for (const StoredSwitchCase& c : cases) {
        // Without this, a key written by the case before would still be there for a case that
        // leaves it out.
        store.DeleteAll();
        if (c.hasMute) {
            store.SetInt(SoundManager::MUTE_PREF_KEY, c.mute);
        }
        if (c.hasMusic) {
            store.SetInt(SoundManager::MUSIC_PREF_KEY, c.music);
        }
        EXPECT_EQ(SoundManager::IsMuted(), c.muted) << c.name;
        EXPECT_EQ(SoundManager::IsMusicOff(), c.musicOff) << c.name;
    }
}

TEST_F(SoundManagerTest, MutingWhileMusicPlaysSilencesTheChannelButKeepsTheMusicState) {
    manager->PlayMusic(manager->background);
    EXPECT_EQ(backend->MusicClip(), "background");
    EXPECT_EQ(manager->MusicState(), PlayingState::Playing);

    // Muting works on the master volume and leaves the track running, so unmuting needs no resume
    // call.
    manager->ToggleMute();
    EXPECT_TRUE(SoundManager::IsMuted());
    EXPECT_EQ(backend->MasterVolume(), 0.0f);
    EXPECT_EQ(manager->MusicState(), PlayingState::Playing);
    EXPECT_TRUE(backend->IsMusicPlaying());

    manager->ToggleMute();
    EXPECT_FALSE(SoundManager::IsMuted());
    EXPECT_EQ(backend->MasterVolume(), 1.0f);
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt(SoundManager::MUTE_PREF_KEY, -1),
              SoundManager::UN_MUTED);
}

TEST_F(SoundManagerTest, ListenersHearTheNewSwitchBeforeTheChannelFollows) {
    std::vector<bool> heardMute;
    std::vector<float> volumeWhenHeard;
    std::vector<bool> heardMusic;
    // The listener notes the master volume at the moment it is called. It still finds 1 when told
    // of the mute and 0 when told of the unmute, so the event comes before the volume change. The
    // events are static and outlive the test, so the connections held here must end with the
    // locals the listeners write to.
    auto muteConnection = SoundManager::MuteStatusChanged.Subscribe([&](bool isMuted) {
        heardMute.push_back(isMuted);
        volumeWhenHeard.push_back(backend->MasterVolume());
    });
    auto musicConnection =
        SoundManager::MusicStatusChanged.Subscribe([&](bool isOn) { heardMusic.push_back(isOn); });
    manager->ToggleMute();
    manager->ToggleMute();
    manager->ToggleMusic();
    manager->ToggleMusic();
    EXPECT_EQ(heardMute, (std::vector<bool>{true, false}));
    EXPECT_EQ(volumeWhenHeard, (std::vector<float>{1.0f, 0.0f}));
    // The music event carries "is on" while the mute event carries "is muted", so the first toggle
    // of each sends opposite values.
    EXPECT_EQ(heardMusic, (std::vector<bool>{false, true}));
}

TEST_F(SoundManagerTest, MusicSwitchPausesAndResumesAPlayingTrack) {
    manager->PlayMusic(manager->background);
    manager->ToggleMusic();
    EXPECT_TRUE(SoundManager::IsMusicOff());
    EXPECT_EQ(manager->MusicState(), PlayingState::Paused);
    EXPECT_TRUE(backend->IsMusicPaused());

    manager->PlayMusic(manager->background);  // switched off: nothing changes
    EXPECT_EQ(manager->MusicState(), PlayingState::Paused);
    EXPECT_EQ(backend->Calls(AudioCallKind::PlayMusic).size(), 1u);

    // Switching back on resumes the paused track. The count of one PlayMusic call above shows that
    // the request made while off was not passed on.
    manager->ToggleMusic();
    EXPECT_EQ(manager->MusicState(), PlayingState::Playing);
    EXPECT_TRUE(backend->IsMusicPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchedOffAndOnWhileStoppedWaitsForTheNextPlayMusic) {
    manager->ToggleMusic();
    manager->ToggleMusic();
    EXPECT_EQ(manager->MusicState(), PlayingState::Stopped);
    EXPECT_TRUE(backend->Calls(AudioCallKind::PlayMusic).empty());
    EXPECT_TRUE(backend->Calls(AudioCallKind::ResumeMusic).empty());

    manager->PlayMusic(manager->background);
    EXPECT_EQ(manager->MusicState(), PlayingState::Playing);
    ASSERT_EQ(backend->Calls(AudioCallKind::PlayMusic).size(), 1u);
    // PlayMusic was called without its second argument, so this also fixes looping as the default.
    EXPECT_TRUE(backend->Calls(AudioCallKind::PlayMusic)[0].loop);
}

TEST_F(SoundManagerTest, PauseAndResumeActOnlyFromTheirStates) {
    manager->ResumeMusic();
    manager->PauseMusic();
    EXPECT_EQ(manager->MusicState(), PlayingState::Stopped);
    EXPECT_TRUE(backend->Calls(AudioCallKind::PauseMusic).empty());
    EXPECT_TRUE(backend->Calls(AudioCallKind::ResumeMusic).empty());

    manager->PlayMusic(manager->background, false);
    manager->PauseMusic();
    manager->PauseMusic();
    EXPECT_EQ(backend->Calls(AudioCallKind::PauseMusic).size(), 1u);
    manager->StopMusic();
    manager->StopMusic();
    EXPECT_EQ(manager->MusicState(), PlayingState::Stopped);
    // Stopping has no state check like the one for pausing: the second StopMusic reaches the
    // backend again, where the second PauseMusic did not.
    EXPECT_EQ(backend->Calls(AudioCallKind::StopMusic).size(), 2u);
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstPlaysOn) {
    engine::GameObject& second = world->CreateObject("SoundManager (2)");
    // The Ref is what may be asked after the step. The plain reference must not be used once the
    // object is gone.
    engine::Ref<engine::GameObject> secondRef = &second;
    second.AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance.Get(), manager);
    world.Step();
    EXPECT_FALSE(secondRef);
    manager->PlaySound(manager->coin);
    EXPECT_EQ(OneShotVolumes("coin").size(), 1u);
}

TEST_F(SoundManagerTest, TheStoredMuteIsAppliedAtTheFirstFrame) {
    testing_support::CurrentPrefs().SetInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED);
    // The fixture's manager has to go first, or the new one would count as the second and be
    // destroyed. From here on the member pointer is stale, so the test uses the new object.
    engine::DestroyImmediate(manager->gameObject());
    engine::GameObject& object = world->CreateObject("SoundManager");
    object.AddComponent<SoundManager>();
    world.Step();
    EXPECT_EQ(backend->MasterVolume(), 0.0f);
    // The test added no channel to this object, so the one found here came with the manager.
    ASSERT_NE(object.GetComponent<game::AudioChannel>(), nullptr);
    EXPECT_TRUE(object.GetComponent<game::AudioChannel>()->source.IsMuted());
}

}  // namespace
