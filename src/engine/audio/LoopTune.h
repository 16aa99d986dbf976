#pragma once
// A short tune that loops without a seam: notes placed on a beat grid of a few bars, rendered
// into a buffer exactly one loop long. Whatever rings past the end of the loop (a last note's
// release, an echo) is added back at the start, so the loop played again and again sounds
// like the tune played on and on.
//
//   TuneDesc tune{.beatsPerMinute = 120, .bars = 4, .instruments = {...}, .notes = {...}};
//   AudioClip music = LoopTune::Make("background", tune, 0.35f);
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

namespace engine {

struct TuneInstrument {
    Waveform waveform = Waveform::Sine;
    Envelope envelope{};
    float amplitude = 0.5f;
    // A note starts at pitchDrop times its pitch and glides down to it (a kick drum: 3).
    float pitchDrop = 1.0f;
    // Noise instruments ignore the pitch and play a filtered noise burst (hats, snares).
    bool noise = false;
    float highPass = 0.0f;
    float lowPass = 0.0f;
    uint32_t seed = 1;
    // Each note repeats echoCount times, echoBeats apart, each repeat echoGain as loud.
    int echoCount = 0;
    float echoBeats = 0.75f;
    float echoGain = 0.35f;
};

struct TuneNote {
    float beat = 0.0f;   // start, in beats from the start of the loop
    float beats = 1.0f;  // length, release included
    int midiNote = 60;
    int instrument = 0;  // index into TuneDesc::instruments
    float velocity = 1.0f;
};

struct TuneDesc {
    float beatsPerMinute = 120.0f;
    int beatsPerBar = 4;
    int bars = 4;
    std::vector<TuneInstrument> instruments{};
    std::vector<TuneNote> notes{};
};

class LoopTune {
public:
    LoopTune() = delete;

    // Frames in one loop: bars x beats per bar at the tempo.
    [[nodiscard]] static std::size_t LoopFrames(const TuneDesc& tune);
    // One loop of mono samples, tails wrapped to the start. Notes with an instrument index
    // out of range are skipped.
    [[nodiscard]] static Samples Render(const TuneDesc& tune);
    [[nodiscard]] static AudioClip Make(std::string name, const TuneDesc& tune, float peak);
};

}  // namespace engine
