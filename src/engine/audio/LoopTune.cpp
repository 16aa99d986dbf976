/*
 * Turns a list of notes into one seamless loop. Render sizes the buffer from the tempo, gets each
 * note's samples from ClipSynth, whose cache makes repeated notes cheap, and adds them and their
 * fading echoes through AddWrapped. Make then scales the summed loop to its peak.
 */
#include "engine/audio/LoopTune.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double FramesPerBeat(const TuneDesc& tune) {
    // 120 beats per minute give half a second of frames. The result stays fractional, because
    // rounding each beat would let the error grow along the loop.
    return 60.0 / tune.beatsPerMinute * AudioClip::SAMPLE_RATE;
}

Samples RenderNote(const TuneInstrument& instrument, const TuneNote& note, float seconds) {
    const float amplitude = instrument.amplitude * note.velocity;
    if (instrument.noise) {
        return ClipSynth::Noise({.duration = seconds,
                                 .amplitude = amplitude,
                                 .highPass = instrument.highPass,
                                 .lowPass = instrument.lowPass,
                                 .envelope = instrument.envelope,
                                 .seed = instrument.seed});
    }
    // Note 69 with a pitchDrop of 3 glides from 1320 to 440 Hz over the note's length.
    const float pitch = ClipSynth::NoteFrequency(note.midiNote);
    return ClipSynth::Sweep({.waveform = instrument.waveform,
                             .fromFrequency = pitch * instrument.pitchDrop,
                             .toFrequency = pitch,
                             .duration = seconds,
                             .amplitude = amplitude,
                             .envelope = instrument.envelope});
}

// Adds `part` into the loop at `start`, wrapping whatever runs past the end to the start.
void AddWrapped(Samples& loop, const Samples& part, long long start, float gain) {
    const auto size = static_cast<long long>(loop.size());
    // The second remainder handles a negative start: in a loop of 100 frames, -10 becomes 90. The
    // loop must not be empty, which Render checks first.
    std::size_t at = static_cast<std::size_t>((start % size + size) % size);
    // In runs up to the end of the loop, without a division per sample.
    for (std::size_t done = 0; done < part.size();) {
        // In a loop of 100 frames, a part of 250 starting at 90 goes in as runs of 10, 100, 100
        // and 40, overlapping itself.
        const std::size_t run = std::min(part.size() - done, loop.size() - at);
        for (std::size_t i = 0; i < run; ++i) {
            loop[at + i] += gain * part[done + i];
        }
        done += run;
        at = 0;
    }
}

}  // namespace

std::size_t LoopTune::LoopFrames(const TuneDesc& tune) {
    const double beats = static_cast<double>(tune.bars) * tune.beatsPerBar;
    return static_cast<std::size_t>(std::llround(beats * FramesPerBeat(tune)));
}

Samples LoopTune::Render(const TuneDesc& tune) {
    Samples loop(LoopFrames(tune), 0.0f);
    if (loop.empty()) {
        return loop;
    }
    const double framesPerBeat = FramesPerBeat(tune);
    for (const TuneNote& note : tune.notes) {
        if (note.instrument < 0 ||
            static_cast<std::size_t>(note.instrument) >= tune.instruments.size()) {
            continue;
        }
        const TuneInstrument& instrument =
            tune.instruments[static_cast<std::size_t>(note.instrument)];
        const float seconds =
            static_cast<float>(note.beats * framesPerBeat / AudioClip::SAMPLE_RATE);
        const Samples sound = RenderNote(instrument, note, seconds);
        float gain = 1.0f;
        // Pass 0 is the note itself, hence <=. An echoCount of 2 with echoGain 0.35 gives gains of
        // 1, 0.35 and 0.1225.
        for (int repeat = 0; repeat <= instrument.echoCount; ++repeat) {
            const double beat = note.beat + repeat * static_cast<double>(instrument.echoBeats);
            // Start frames are rounded from the beat alone, so a note lands on the same frame
            // in every pass of the loop.
            AddWrapped(loop, sound, std::llround(beat * framesPerBeat), gain);
            gain *= instrument.echoGain;
        }
    }
    return loop;
}

AudioClip LoopTune::Make(std::string name, const TuneDesc& tune, float peak) {
    return ClipSynth::Finish(std::move(name), Render(tune), peak);
}

}  // namespace engine
