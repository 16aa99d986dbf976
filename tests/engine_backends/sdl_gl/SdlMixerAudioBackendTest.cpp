/*
 * Runs the SDL_mixer audio backend through opening, playing, pausing, volume changes and closing,
 * and checks the result through both the backend's own getters and SDL_mixer's channel state. The
 * mixer's state is global, so each test that opens a backend looks at the same channels: music on
 * its fixed channel, one-shots on the others. SDL_AUDIODRIVER has to be set before Open, which is
 * where the driver is chosen. The last test names a driver that does not exist, to check the
 * silent fallback and its single warning.
 */
#include "engine/backends/sdl_gl/SdlMixerAudioBackend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

// The dummy driver mixes in real time, so these tests only start and stop sounds, never wait
// for them.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // A fixture member, so the variable is in place before the test body opens a backend.
    testing::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    AudioClip blip = ClipSynth::Finish("blip", ClipSynth::Tone({.duration = 0.1f}), 0.5f);
    AudioClip music = ClipSynth::Finish("music", ClipSynth::Tone({.duration = 0.5f}), 0.3f);
};

TEST_F(SdlMixerAudioBackendTest, PlaysOneShotsAndMusicAndFollowsPauseResumeAndStop) {
    LogCapture log;
    SdlMixerAudioBackend backend;
    backend.Open();
    EXPECT_EQ(backend.DriverName(), "dummy");
    EXPECT_TRUE(log.Lines().empty());

    backend.PlayOneShot(blip, 0.5f);
    backend.PlayOneShot(blip, 0.25f);
    backend.PlayMusic(music, true);
    EXPECT_TRUE(backend.IsMusicPlaying());
    // Each one-shot on its own channel, at its own volume; the music keeps channel 0.
    int volumes = 0;
    // The count starts at 1 to leave the music channel out. Passing -1 to Mix_Volume reads the
    // volume without changing it.
    for (int channel = 1; channel < SdlMixerAudioBackend::CHANNEL_COUNT; ++channel) {
        if (Mix_Playing(channel) != 0) {
            volumes += Mix_Volume(channel, -1);
        }
    }
    // Volumes run to 128 in SDL_mixer: 0.5 * 128 = 64 and 0.25 * 128 = 32. A shared channel, or
    // one volume overwriting the other, would give another sum.
    EXPECT_EQ(volumes, 64 + 32);
    // The chunk's length is in bytes, four for each frame of the clip.
    EXPECT_EQ(Mix_GetChunk(SdlMixerAudioBackend::MUSIC_CHANNEL)->alen, music.FrameCount() * 4);

    backend.PauseMusic();
    EXPECT_FALSE(backend.IsMusicPlaying());
    backend.ResumeMusic();
    EXPECT_TRUE(backend.IsMusicPlaying());

    backend.PauseAll();
    EXPECT_FALSE(backend.IsMusicPlaying());
    backend.ResumeAll();
    EXPECT_TRUE(backend.IsMusicPlaying());

    // Music the player paused stays paused when the app comes back from the background.
    backend.PauseMusic();
    // The player's pause comes first, then the app's. ResumeAll may lift only the app's, so the
    // music needs its own ResumeMusic afterwards.
    backend.PauseAll();
    backend.ResumeAll();
    EXPECT_FALSE(backend.IsMusicPlaying());
    backend.ResumeMusic();
    EXPECT_TRUE(backend.IsMusicPlaying());

    backend.SetMasterVolume(0.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    backend.SetMasterVolume(1.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    backend.SetMusicVolume(0.5f);
    // Half of MIX_MAX_VOLUME, 0.5 * 128, set on the music channel while it is already playing.
    EXPECT_EQ(Mix_Volume(SdlMixerAudioBackend::MUSIC_CHANNEL, -1), 64);

    backend.StopMusic();
    EXPECT_FALSE(backend.IsMusicPlaying());
    backend.Close();
    EXPECT_EQ(backend.DriverName(), "");
}

TEST_F(SdlMixerAudioBackendTest, MusicStartedInTheBackgroundWaitsForResumeAll) {
    SdlMixerAudioBackend backend;
    backend.Open();
    backend.PauseAll();
    // The music is accepted but held, while the one-shot after it is dropped: a late effect would
    // make no sense on return, but music should be there.
    backend.PlayMusic(music, true);
    backend.PlayOneShot(blip, 1.0f);
    EXPECT_FALSE(backend.IsMusicPlaying());
    // Mix_Playing also counts paused channels, so the held music shows up here although
    // IsMusicPlaying is false.
    EXPECT_EQ(Mix_Playing(-1), 1);  // the held music only; no effect starts in the background
    EXPECT_EQ(Mix_Volume(SdlMixerAudioBackend::MUSIC_CHANNEL, -1), MIX_MAX_VOLUME);
    backend.ResumeAll();
    EXPECT_TRUE(backend.IsMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, ConvertsEachClipOnceAndAFreshClipAtTheSameAddressAgain) {
    SdlMixerAudioBackend backend;
    backend.Open();
    // A copy, so that the object can later be given other samples while its address stays the
    // same.
    AudioClip clip = blip;
    backend.PlayOneShot(clip, 1.0f);
    backend.PlayOneShot(clip, 1.0f);
    backend.PlayMusic(clip, false);
    // Three plays, as effect and as music, share one converted clip.
    EXPECT_EQ(backend.CachedClipCount(), 1u);
    backend.PlayOneShot(music, 1.0f);
    EXPECT_EQ(backend.CachedClipCount(), 2u);

    // Another clip over the same object must not play the old samples.
    clip = music;
    backend.PlayMusic(clip, false);
    // The entry for this address is replaced, not added to: one for clip and one for music. The
    // byte length below shows that the new samples are the ones playing.
    EXPECT_EQ(backend.CachedClipCount(), 2u);
    EXPECT_EQ(Mix_GetChunk(SdlMixerAudioBackend::MUSIC_CHANNEL)->alen, music.FrameCount() * 4);
}

TEST_F(SdlMixerAudioBackendTest, AClosedBackendIgnoresEveryCall) {
    SdlMixerAudioBackend backend;
    // Open has not been called, so each call has to return without touching a device or caching a
    // clip.
    backend.PlayOneShot(blip, 1.0f);
    backend.PlayMusic(music, true);
    backend.PauseMusic();
    backend.ResumeMusic();
    backend.PauseAll();
    backend.ResumeAll();
    backend.SetMasterVolume(0.5f);
    backend.StopMusic();
    EXPECT_FALSE(backend.IsMusicPlaying());
    EXPECT_EQ(backend.CachedClipCount(), 0u);
    backend.Close();
}

TEST(SdlMixerAudioBackend, WithoutADeviceWarnsOnceAndRunsOnTheDummyDriver) {
    const testing::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    SdlMixerAudioBackend backend;
    backend.Open();

    // An assertion that ends the test, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_EQ(line.tag, "audio");
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(line.message.rfind("no audio device (", 0), 0u) << line.message;
    EXPECT_TRUE(line.message.ends_with("); running silent")) << line.message;
    // Longer than the same text with empty brackets, so a reason stands between them.
    EXPECT_GT(line.message.size(), std::string("no audio device (); running silent").size());
    EXPECT_EQ(backend.DriverName(), "dummy");

    const AudioClip clip = ClipSynth::Finish("blip", ClipSynth::Tone({.duration = 0.1f}), 0.5f);
    backend.PlayOneShot(clip, 1.0f);
    backend.PlayMusic(clip, true);
    EXPECT_TRUE(backend.IsMusicPlaying());
    backend.StopMusic();
    backend.Close();
    // Playing, stopping and closing on the fallback add no further warnings.
    EXPECT_EQ(log.Lines().size(), 1u);

    // The fallback is not sticky: with a working driver the next open needs none.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Drops the first warning, so that the check below sees only what the second Open logs.
    log.Clear();
    backend.Open();
    EXPECT_TRUE(log.Lines().empty());
    backend.Close();
}

}  // namespace
}  // namespace engine
