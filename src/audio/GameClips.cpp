/*
 * Builds the game's sound effects and its background loop from code. Each effect starts as a
 * sweep, a tone or a run of notes, gets further layers mixed in at set times and gains, and is
 * closed by ClipSynth::Finish under its name. The music is a list of notes that AddBar fills bar
 * by bar and LoopTune renders. MakeGameClips runs all of these and wraps the results as shared,
 * constant clips.
 */
#include "audio/GameClips.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/audio/ClipSynth.h"

namespace game {

using engine::AudioClip;
using engine::ClipSynth;
using engine::Envelope;
using engine::LoopTune;
using engine::TuneDesc;
using engine::Samples;
using engine::Waveform;

namespace {

// A short struck note: instant attack, then a quick fall to silence.
constexpr Envelope PLUCK{.attack = 0.002f, .decay = 0.15f, .sustain = 0.0f, .release = 0.01f};

// Moves the clip into shared storage, so its holders use one copy of the samples and none can
// change them through the pointer.
std::shared_ptr<const AudioClip> Share(AudioClip clip) {
    return std::make_shared<const AudioClip>(std::move(clip));
}

// Notes one after another, `spacing` seconds apart, each lasting `length`.
Samples Arpeggio(Waveform waveform, std::initializer_list<int> midiNotes, float spacing,
                 float length) {
    // Starts empty; notes overlap whenever `length` exceeds `spacing`. Item's four notes start at
    // 0, 0.06, 0.12 and 0.18 s and last 0.2 s each, so up to four sound together and the last ends
    // at 0.38 s.
    Samples out;
    float at = 0.0f;
    for (int note : midiNotes) {
        ClipSynth::MixAt(out,
                         ClipSynth::Tone({.waveform = waveform,
                                          .frequency = ClipSynth::NoteFrequency(note),
                                          .duration = length,
                                          .envelope = PLUCK}),
                         at);
        at += spacing;
    }
    return out;
}

AudioClip Button() {
    // The downward sweep gives the click its pitch; 10 ms of high-passed noise at its very start
    // adds the snap of a key.
    Samples s = ClipSynth::Sweep({.fromFrequency = 1400.0f,
                                  .toFrequency = 900.0f,
                                  .duration = 0.07f,
                                  .envelope = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.0f}});
    ClipSynth::MixAt(s,
                     ClipSynth::Noise({.duration = 0.01f, .highPass = 3000.0f, .envelope = PLUCK}),
                     0.0f, 0.3f);
    return ClipSynth::Finish("button", std::move(s), 0.5f);
}

// Two rising notes, the classic coin chime: a square for sparkle over a sine for body.
AudioClip Coin() {
    Samples s;
    // Both waveforms play the same two notes at the same times, so they are heard as one richer
    // tone. Their gains add up to 1.
    for (Waveform wave : {Waveform::Square, Waveform::Sine}) {
        const float gain = wave == Waveform::Square ? 0.35f : 0.65f;
        ClipSynth::MixAt(s,
                         ClipSynth::Tone({.waveform = wave,
                                          .frequency = ClipSynth::NoteFrequency(83),  // B5
                                          .duration = 0.075f,
                                          .envelope = {.attack = 0.002f, .release = 0.005f}}),
                         0.0f, gain);
        // Starts 5 ms before the first note's 75 ms are over, so no gap opens between the two. The
        // clip ends at 0.37 s.
        ClipSynth::MixAt(s,
                         ClipSynth::Tone({.waveform = wave,
                                          .frequency = ClipSynth::NoteFrequency(88),  // E6
                                          .duration = 0.3f,
                                          .envelope = {.attack = 0.002f,
                                                       .decay = 0.28f,
                                                       .sustain = 0.0f,
                                                       .release = 0.01f}}),
                         0.07f, gain);
    }
    return ClipSynth::Finish("coin", std::move(s), 0.55f);
}

// A quick major arpeggio climbing an octave, topped by a faint high bell.
AudioClip Item() {
    Samples s = Arpeggio(Waveform::Triangle, {72, 76, 79, 84}, 0.06f, 0.2f);
    // The bell is an octave above the arpeggio's last note and starts together with it at 0.18 s
    // (three spacings of 0.06). Changing the spacing means moving this offset too.
    ClipSynth::MixAt(
        s,
        ClipSynth::Tone(
            {.frequency = ClipSynth::NoteFrequency(96), .duration = 0.25f, .envelope = PLUCK}),
        0.18f, 0.25f);
    return ClipSynth::Finish("item", std::move(s), 0.6f);
}

// Heard on nearly every hop, so it is short and soft: a little upward "bip".
AudioClip Scored() {
    // From 440 to 660 Hz is a ratio of 3 to 2, a rise of a fifth.
    Samples s = ClipSynth::Sweep(
        {.fromFrequency = 440.0f,
         .toFrequency = 660.0f,
         .duration = 0.09f,
         .envelope = {.attack = 0.004f, .decay = 0.07f, .sustain = 0.0f, .release = 0.01f}});
    return ClipSynth::Finish("scored", std::move(s), 0.35f);
}

// A bright upward swoop into a shimmering chord.
AudioClip BonusScore() {
    // The swoop climbs one octave, from G5 to G6, and so arrives at the root of the G major chord
    // mixed in below. The chord enters at 0.1 s, 20 ms before the swoop ends, which ties the two
    // together.
    Samples s = ClipSynth::Sweep({.waveform = Waveform::Triangle,
                                  .fromFrequency = 784.0f,
                                  .toFrequency = 1568.0f,
                                  .duration = 0.12f,
                                  .envelope = {.attack = 0.005f, .release = 0.03f}});
    ClipSynth::MixAt(
        s,
        ClipSynth::Chord(
            {.frequencies = {ClipSynth::NoteFrequency(91), ClipSynth::NoteFrequency(95),
                             ClipSynth::NoteFrequency(98)},
             .duration = 0.32f,
             .envelope = {.attack = 0.003f, .decay = 0.3f, .sustain = 0.0f, .release = 0.01f}}),
        0.1f, 1.2f);
    return ClipSynth::Finish("bonusScore", std::move(s), 0.6f);
}

// The long cartoon whistle down.
AudioClip Fall() {
    // Falls by a factor of 7.5, nearly three octaves, with a 0.3 s release so the whistle fades
    // out rather than stopping dead.
    Samples s = ClipSynth::Sweep({.waveform = Waveform::Triangle,
                                  .fromFrequency = 900.0f,
                                  .toFrequency = 120.0f,
                                  .duration = 0.9f,
                                  .envelope = {.attack = 0.01f, .release = 0.3f}});
    return ClipSynth::Finish("fall", std::move(s), 0.6f);
}

// A dull bonk: a falling thump, a short buzz and a puff of muffled noise.
AudioClip Obstacle() {
    // All three layers start at 0, so they fuse into one hit. The sweep is the longest and sets
    // the length of 0.25 s; the buzz is over after 0.12 s and the noise after 0.18 s.
    Samples s = ClipSynth::Sweep(
        {.fromFrequency = 180.0f,
         .toFrequency = 55.0f,
         .duration = 0.25f,
         .envelope = {.attack = 0.002f, .decay = 0.22f, .sustain = 0.0f, .release = 0.02f}});
    ClipSynth::MixAt(s,
                     ClipSynth::Sweep({.waveform = Waveform::Square,
                                       .fromFrequency = 220.0f,
                                       .toFrequency = 110.0f,
                                       .duration = 0.12f,
                                       .envelope = PLUCK}),
                     0.0f, 0.35f);
    ClipSynth::MixAt(
        s,
        ClipSynth::Noise(
            {.duration = 0.18f,
             .lowPass = 1200.0f,
             .envelope = {.attack = 0.001f, .decay = 0.15f, .sustain = 0.0f, .release = 0.02f},
             .seed = 7}),
        0.0f, 1.5f);
    return ClipSynth::Finish("obstacle", std::move(s), 0.7f);
}

// A small fanfare: three notes up, then the full chord ringing out.
AudioClip Rewarded() {
    // The notes start at 0, 0.1 and 0.2 s. The chord enters at 0.3 s, just where a fourth note
    // would fall, and brings the high C (84) that completes the climb.
    Samples s = Arpeggio(Waveform::Triangle, {72, 76, 79}, 0.1f, 0.16f);
    ClipSynth::MixAt(
        s,
        ClipSynth::Chord(
            {.waveform = Waveform::Triangle,
             .frequencies = {ClipSynth::NoteFrequency(72), ClipSynth::NoteFrequency(76),
                             ClipSynth::NoteFrequency(79), ClipSynth::NoteFrequency(84)},
             .duration = 0.6f,
             .envelope = {.attack = 0.005f, .decay = 0.4f, .sustain = 0.3f, .release = 0.15f}}),
        0.3f, 1.6f);
    return ClipSynth::Finish("rewarded", std::move(s), 0.6f);
}

// A magic sparkle: a fast run up two octaves of G major over a soft swelling chord.
AudioClip Unlock() {
    // The last of the six notes starts at 0.225 s. The chord begins at 0.2 s and needs 60 ms to
    // swell, so it rises under the end of the run and carries on alone until 0.95 s.
    Samples s = Arpeggio(Waveform::Sine, {79, 83, 86, 91, 95, 98}, 0.045f, 0.25f);
    ClipSynth::MixAt(
        s,
        ClipSynth::Chord(
            {.frequencies = {ClipSynth::NoteFrequency(67), ClipSynth::NoteFrequency(71),
                             ClipSynth::NoteFrequency(74), ClipSynth::NoteFrequency(79)},
             .duration = 0.75f,
             .envelope = {.attack = 0.06f, .decay = 0.2f, .sustain = 0.6f, .release = 0.3f}}),
        0.2f, 1.4f);
    return ClipSynth::Finish("unlock", std::move(s), 0.6f);
}

// The carousel's detent: a tiny high click.
AudioClip Tick() {
    Samples s = ClipSynth::Tone({.frequency = 1800.0f,
                                 .duration = 0.03f,
                                 .envelope = {.attack = 0.001f, .decay = 0.025f, .sustain = 0.0f}});
    // The noise lasts 8 ms of the tone's 30, so it sharpens only the onset.
    ClipSynth::MixAt(s,
                     ClipSynth::Noise({.duration = 0.008f,
                                       .highPass = 4000.0f,
                                       .envelope = {.attack = 0.0005f, .release = 0.005f},
                                       .seed = 3}),
                     0.0f, 0.4f);
    return ClipSynth::Finish("tick", std::move(s), 0.35f);
}

// Indexes into the tune's instruments; the order must match the list in GameMusicTune, or the
// parts play with each other's sounds.
enum Voice { BASS, CHORD, LEAD, KICK, HAT };

// Writes one bar of all five parts. `bar` counts from 0, `triad` holds the chord's notes, and
// `melody` holds pairs of length in beats and MIDI note, with 0 for a rest. The loops below are
// laid out for four beats, so the tune's beatsPerBar has to be 4, set before the first call.
void AddBar(TuneDesc& tune, int bar, int root, std::initializer_list<int> triad,
            std::initializer_list<std::pair<float, int>> melody) {
    // The bar's first beat, counted from the start of the tune: bar 2 starts at beat 8.
    const float at = static_cast<float>(bar * tune.beatsPerBar);
    // Bouncing bass: root and octave on the beats.
    for (int beat = 0; beat < 4; ++beat) {
        // Even beats take the root and odd beats the octave above: a root of 48 gives 48, 60, 48,
        // 60.
        tune.notes.push_back({.beat = at + static_cast<float>(beat),
                              .beats = 0.9f,
                              .midiNote = root + (beat % 2) * 12,
                              .instrument = BASS});
    }
    // Chord stabs on the off-beats, the skip in the step.
    for (int beat = 0; beat < 4; ++beat) {
        for (int note : triad) {
            tune.notes.push_back({.beat = at + static_cast<float>(beat) + 0.5f,
                                  .beats = 0.4f,
                                  .midiNote = note,
                                  .instrument = CHORD});
        }
    }
    float beat = 0.0f;
    for (const auto& [beats, note] : melody) {
        // A rest adds no note but still moves `beat` on, so whatever follows it keeps its place.
        if (note > 0) {
            // Sounding for nine tenths of its length leaves a small gap, so repeated notes stay
            // separate.
            tune.notes.push_back(
                {.beat = at + beat, .beats = beats * 0.9f, .midiNote = note, .instrument = LEAD});
        }
        beat += beats;
    }
    // The kick falls on the first and third beats.
    for (float kick : {0.0f, 2.0f}) {
        tune.notes.push_back(
            {.beat = at + kick, .beats = 0.3f, .midiNote = 40, .instrument = KICK});
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Odd eighths lie on the off-beats, together with the chord stabs, and get full velocity;
        // those on the beat get half. The hat is a noise instrument, so its note number of 0 is no
        // pitch, nor a rest as in the melody.
        tune.notes.push_back({.beat = at + 0.5f * static_cast<float>(eighth),
                              .beats = 0.1f,
                              .midiNote = 0,
                              .instrument = HAT,
                              .velocity = eighth % 2 == 1 ? 1.0f : 0.5f});
    }
}

}  // namespace

// Lists the members by hand, so a clip added to the struct must be added here too. The pointers
// are copied, not the samples.
std::vector<std::shared_ptr<const AudioClip>> GameClips::All() const {
    return {background, button,   coin,     item,   scored, bonusScore,
            fall,       obstacle, rewarded, unlock, tick};
}

TuneDesc GameMusicTune() {
    // Four bars of four beats make 16 beats, which at 120 a minute is a loop of 8 seconds.
    TuneDesc tune{.beatsPerMinute = 120.0f, .beatsPerBar = 4, .bars = 4};
    // In the order of Voice: bass, chord, lead, kick, hat. The chord's square wave has by far the
    // lowest amplitude of the pitched parts, which keeps three notes at once behind the lead.
    tune.instruments = {
        {.waveform = Waveform::Triangle,
         .envelope = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.3f, .release = 0.05f},
         .amplitude = 0.5f},
        {.waveform = Waveform::Square,
         .envelope = {.attack = 0.003f, .decay = 0.12f, .sustain = 0.0f, .release = 0.02f},
         .amplitude = 0.07f},
        {.waveform = Waveform::Triangle,
         .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.5f, .release = 0.06f},
         .amplitude = 0.4f,
         .echoCount = 2},
        {.envelope = {.attack = 0.001f, .decay = 0.12f, .sustain = 0.0f, .release = 0.02f},
         .amplitude = 0.5f,
         .pitchDrop = 3.0f},
        {.envelope = {.attack = 0.001f, .decay = 0.04f, .sustain = 0.0f, .release = 0.01f},
         .amplitude = 0.12f,
         .noise = true,
         .highPass = 6000.0f,
         .seed = 11},
    };
    // C, A minor, F, G; the lead's last G leads back to the E that opens the loop.
    AddBar(tune, 0, 48, {60, 64, 67},
           {{1.0f, 76}, {0.5f, 79}, {0.5f, 76}, {1.0f, 72}, {0.5f, 74}, {0.5f, 76}});
    AddBar(tune, 1, 45, {57, 60, 64},
           {{1.0f, 76}, {0.5f, 72}, {0.5f, 69}, {1.0f, 72}, {0.5f, 76}, {0.5f, 74}});
    // The F chord is voiced with A at the bottom, so only one note moves from the A minor before
    // it: 64 goes up to 65.
    AddBar(tune, 2, 41, {57, 60, 65},
           {{1.0f, 72}, {0.5f, 69}, {0.5f, 72}, {1.0f, 77}, {0.5f, 76}, {0.5f, 74}});
    // The lengths add up to 4 beats like the other bars'. The closing half-beat rest leaves the
    // lead silent just before the loop starts over.
    AddBar(tune, 3, 43, {55, 59, 62}, {{1.0f, 74}, {0.5f, 71}, {0.5f, 74}, {1.5f, 79}, {0.5f, 0}});
    return tune;
}

// Each call synthesizes the whole set again, so keep the result for as long as the clips are
// needed. The initializers have to follow the order of the struct's members.
GameClips MakeGameClips() {
    return GameClips{.background = Share(LoopTune::Make("background", GameMusicTune(), 0.35f)),
                     .button = Share(Button()),
                     .coin = Share(Coin()),
                     .item = Share(Item()),
                     .scored = Share(Scored()),
                     .bonusScore = Share(BonusScore()),
                     .fall = Share(Fall()),
                     .obstacle = Share(Obstacle()),
                     .rewarded = Share(Rewarded()),
                     .unlock = Share(Unlock()),
                     .tick = Share(Tick())};
}

}  // namespace game
