#include "engine/backends/sdl_gl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int ONE_SHOT_GROUP = 1;
// About 23 ms at 44100 Hz: short enough that a hop's sound lands on the hop.
constexpr int CHUNK_FRAMES = 1024;

// ALSA prints several lines of its own to stderr when it finds no sound card. While it is
// being probed its messages are dropped, so a machine without sound gets our one line only.
#ifdef __EMSCRIPTEN__
// A browser has no ALSA (nor any library to open).
class AlsaQuiet {
public:
    AlsaQuiet() {}
};
#else
class AlsaQuiet {
public:
    AlsaQuiet() : library(dlopen("libasound.so.2", RTLD_LAZY)) {
        if (library) {
            setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        }
        if (setHandler) {
            setHandler(&Drop);
        }
    }
    ~AlsaQuiet() {
        if (setHandler) {
            setHandler(nullptr);  // ALSA's own printing again
        }
        if (library) {
            dlclose(library);
        }
    }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Drop(const char*, int, const char*, int, const char*, ...) {}

    void* library;
    SetHandler setHandler = nullptr;
};
#endif

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    // Also halts any channel still playing it.
    Mix_FreeChunk(chunk);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Close();
}

bool SdlMixerAudioBackend::TryOpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // No changes allowed: SDL converts to whatever the hardware wants, so every chunk can be
    // 16-bit stereo at the clips' own rate.
    if (Mix_OpenAudioDevice(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, CHUNK_FRAMES, nullptr, 0) !=
        0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::Open() {
    if (open) {
        return;
    }
    const AlsaQuiet quiet;
    std::string error;
    if (!TryOpenDevice(error)) {
        LogWarning("audio", "no audio device (" + error + "); running silent");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        const bool dummyOpened = TryOpenDevice(dummyError);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!dummyOpened) {
            return;
        }
    }
    // NOTE: SDL_mixer marks a paused channel with the tick count of the pause, so a pause in
    // the first millisecond after SDL starts (tick 0) would not hold. Wait that millisecond.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    Mix_AllocateChannels(CHANNEL_COUNT);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(MUSIC_CHANNEL + 1, CHANNEL_COUNT - 1, ONE_SHOT_GROUP);
    Mix_MasterVolume(ToMixVolume(masterVolume));
    Mix_Volume(MUSIC_CHANNEL, ToMixVolume(musicVolume));
    open = true;
}

void SdlMixerAudioBackend::Close() {
    if (!open) {
        return;
    }
    Mix_HaltChannel(-1);
    cache.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
    musicPaused = false;
    allPaused = false;
}

Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClip& clip) {
    auto found = cache.find(&clip);
    if (found != cache.end() && found->second.clipId == clip.Id()) {
        return found->second.chunk.get();
    }
    if (clip.FrameCount() == 0) {
        return nullptr;
    }
    // A new clip, or another clip now living at a cached one's address: convert it afresh.
    CachedChunk& entry = cache[&clip];
    entry.chunk.reset();
    entry.clipId = clip.Id();
    entry.pcm = clip.ToStereoPcm16();
    entry.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                        static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t))));
    if (!entry.chunk) {
        cache.erase(&clip);
        return nullptr;
    }
    return entry.chunk.get();
}

void SdlMixerAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    // Nothing new starts while the app is in the background.
    if (!open || allPaused) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) {
        return;
    }
    int channel = Mix_GroupAvailable(ONE_SHOT_GROUP);
    if (channel < 0) {
        channel = Mix_GroupOldest(ONE_SHOT_GROUP);
    }
    if (channel < 0) {
        return;
    }
    // The volume goes on before the play, so the first samples already have it.
    Mix_Volume(channel, ToMixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerAudioBackend::PlayMusic(const AudioClip& clip, bool loop) {
    if (!open) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    musicPaused = false;
    if (!chunk) {
        Mix_HaltChannel(MUSIC_CHANNEL);
        return;
    }
    if (allPaused) {
        // Start it silent and hold it at once, so not a sample slips out in the background.
        Mix_Volume(MUSIC_CHANNEL, 0);
        Mix_PlayChannel(MUSIC_CHANNEL, chunk, loop ? -1 : 0);
        Mix_Pause(MUSIC_CHANNEL);
        Mix_Volume(MUSIC_CHANNEL, ToMixVolume(musicVolume));
        return;
    }
    Mix_PlayChannel(MUSIC_CHANNEL, chunk, loop ? -1 : 0);
}

void SdlMixerAudioBackend::PauseMusic() {
    if (!open || Mix_Playing(MUSIC_CHANNEL) == 0) {
        return;
    }
    Mix_Pause(MUSIC_CHANNEL);
    musicPaused = true;
}

void SdlMixerAudioBackend::ResumeMusic() {
    if (!open) {
        return;
    }
    musicPaused = false;
    if (!allPaused) {
        Mix_Resume(MUSIC_CHANNEL);
    }
}

void SdlMixerAudioBackend::StopMusic() {
    if (!open) {
        return;
    }
    Mix_HaltChannel(MUSIC_CHANNEL);
    musicPaused = false;
}

void SdlMixerAudioBackend::SetMusicVolume(float volume) {
    musicVolume = volume;
    if (open) {
        Mix_Volume(MUSIC_CHANNEL, ToMixVolume(volume));
    }
}

bool SdlMixerAudioBackend::IsMusicPlaying() const {
    return open && Mix_Playing(MUSIC_CHANNEL) != 0 && Mix_Paused(MUSIC_CHANNEL) == 0;
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
    masterVolume = volume;
    if (open) {
        Mix_MasterVolume(ToMixVolume(volume));
    }
}

void SdlMixerAudioBackend::PauseAll() {
    if (!open || allPaused) {
        return;
    }
    allPaused = true;
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::ResumeAll() {
    if (!open || !allPaused) {
        return;
    }
    allPaused = false;
    for (int channel = MUSIC_CHANNEL + 1; channel < CHANNEL_COUNT; ++channel) {
        Mix_Resume(channel);
    }
    if (!musicPaused) {
        Mix_Resume(MUSIC_CHANNEL);
    }
}

std::string SdlMixerAudioBackend::DriverName() const {
    const char* driver = open ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver ? driver : "";
}

}  // namespace engine
