/*
 * Checks which backend commands an AudioSource produces from its fields and calls. The fixture
 * gives a RecordingAudioBackend to the world's Audio service, a test drives the source, and the
 * recorded calls or the backend's state are then read back. One-shots and music are told apart by
 * the kind of the recorded call. The last test drives the recording backend directly, without a
 * world or a source, to pin how its two kinds of pause combine.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/backends/headless/RecordingAudioBackend.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // SetUp runs after all members are built, so the backend exists here although it is declared
    // after the world. The fixture keeps its own shared pointer to it, which lets a test read the
    // record even after the service gets another backend.
    void SetUp() override { world.Service<Audio>().SetBackend(backend); }

    // A source plays through the World whose frame runs (here: the only one).
    World world;

    std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
    std::shared_ptr<const AudioClip> music =
        std::make_shared<const AudioClip>("music", 1, std::vector<float>(441));
    AudioClip coin{"coin", 1, std::vector<float>(100)};
    AudioSource source;
};

struct VolumeCase {
    float sourceVolume;
    float volumeScale;
    float expected;
};

TEST_F(AudioSourceTest, OneShotsReachTheBackendAtSourceVolumeTimesScale) {
    const VolumeCase cases[] = {
        {1.0f, 1.0f, 1.0f},  {1.0f, 0.5f, 0.5f}, {1.0f, 1.0f / 7.0f, 1.0f / 7.0f},
        {0.5f, 0.5f, 0.25f}, {0.8f, 0.0f, 0.0f},
    };
    for (const VolumeCase& c : cases) {
        source.volume = c.sourceVolume;
        source.PlayOneShot(coin, c.volumeScale);
    }
    const auto plays = backend->Calls(AudioCallKind::PlayOneShot);
    // Five calls are expected, so a scale of 0 must still reach the backend (0.8 * 0 = 0) rather
    // than be dropped. The size is asserted because the loop below indexes cases by the position
    // in plays.
    ASSERT_EQ(plays.size(), std::size(cases));
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].clip, "coin");
        EXPECT_FLOAT_EQ(plays[i].volume, cases[i].expected) << i;
    }
}

TEST_F(AudioSourceTest, PlayStartsTheClipOnTheMusicChannelWithItsLoopFlag) {
    source.clip = music;
    source.volume = 0.6f;
    source.loop = true;
    source.Play();
    // Changing the flag between the two plays shows that it is read at each Play: the first call
    // must record true, the second false.
    source.loop = false;
    source.Play();

    const auto plays = backend->Calls(AudioCallKind::PlayMusic);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "music");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FALSE(plays[1].loop);
    EXPECT_FLOAT_EQ(backend->MusicVolume(), 0.6f);
    // The volume is set before the clip starts, so the first samples already have it.
    EXPECT_EQ(backend->Calls()[0].kind, AudioCallKind::SetMusicVolume);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    source.Play();
    EXPECT_TRUE(backend->Calls().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseUnPauseAndStopDriveTheMusicChannel) {
    source.clip = music;
    source.Play();
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend->MusicClip(), "");

    // The whole record is compared, so an extra or reordered command fails too. The IsPlaying and
    // MusicClip queries above must leave no entry of their own.
    std::vector<AudioCallKind> kinds;
    for (const AudioCall& call : backend->Calls()) {
        kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds, (std::vector{AudioCallKind::SetMusicVolume, AudioCallKind::PlayMusic,
                                  AudioCallKind::PauseMusic, AudioCallKind::ResumeMusic,
                                  AudioCallKind::StopMusic}));
}

TEST_F(AudioSourceTest, MuteSilencesEverythingThroughTheMasterVolume) {
    source.clip = music;
    source.Play();
    source.SetMute(true);
    EXPECT_TRUE(source.IsMuted());
    EXPECT_FLOAT_EQ(backend->MasterVolume(), 0.0f);
    // Muting holds nothing: the music goes on where it is, only silent.
    EXPECT_TRUE(source.IsPlaying());
    source.SetMute(false);
    EXPECT_FALSE(source.IsMuted());
    EXPECT_FLOAT_EQ(backend->MasterVolume(), 1.0f);

    // Exactly two entries also means that Play itself did not touch the master volume.
    const auto volumes = backend->Calls(AudioCallKind::SetMasterVolume);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(volumes[1].volume, 1.0f);
}

TEST_F(AudioSourceTest, WithoutABackendEveryCallIsSilent) {
    // The recording backend stays alive in the fixture, so its empty record shows that none of the
    // calls below still reach it.
    world.Service<Audio>().SetBackend(nullptr);
    source.clip = music;
    source.Play();
    source.PlayOneShot(coin);
    source.SetMute(true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(backend->Calls().empty());
}

TEST(RecordingAudioBackend, PauseAllHoldsTheMusicAndResumeAllKeepsAPausedTrackPaused) {
    RecordingAudioBackend backend;
    const AudioClip music("music", 1, std::vector<float>(10));
    backend.PlayMusic(music, true);
    backend.PauseAll();
    EXPECT_FALSE(backend.IsMusicPlaying());
    backend.ResumeAll();
    EXPECT_TRUE(backend.IsMusicPlaying());
    // A pause of the track itself is kept apart from PauseAll, so ResumeAll lifts only the second.
    // In the first round the track had no pause of its own and went on.
    backend.PauseMusic();
    backend.PauseAll();
    backend.ResumeAll();
    EXPECT_FALSE(backend.IsMusicPlaying());
    EXPECT_TRUE(backend.IsMusicPaused());
}

}  // namespace
}  // namespace engine
