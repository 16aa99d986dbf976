#pragma once
// Blocks of synthesized sound kept for reuse, so the game does not synthesize its sounds again
// at every start. ClipSynth's sweeps and noise bursts are pure functions of their descriptions:
// each block is keyed by a hash of its description, of the synthesis code's version and of the
// sample rate, and is rendered only when no block with that key is known yet. A tune plays the
// same note many times, so even a first run renders each one once.
//
// Without a folder (tests, tools) blocks are shared within the run only. UseFolder loads the
// blocks an earlier run saved there ($XDG_CACHE_HOME/stairhop by default); Save writes them back
// when new ones were made. A missing, damaged or foreign file counts as empty.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// FNV-1a over the values of a description, field by field.
class SynthKey {
public:
    explicit SynthKey(char kind);
    SynthKey& Add(float value);
    SynthKey& Add(uint32_t value);
    [[nodiscard]] uint64_t Value() const { return hash; }

private:
    void Bytes(const void* data, std::size_t size);
    uint64_t hash = 14695981039346656037ull;
};

class SynthCache {
public:
    // Bumped whenever ClipSynth renders a description differently, so old blocks are not used.
    static constexpr uint32_t SYNTH_VERSION = 1;
    static constexpr const char* FILE_NAME = "synth-blocks.bin";

    SynthCache() = delete;

    // $XDG_CACHE_HOME/stairhop, or ~/.cache/stairhop when that is unset, empty or relative;
    // empty (nothing kept) when HOME is not an absolute path either.
    [[nodiscard]] static std::string DefaultFolder();
    // Loads the blocks saved in `folder`, on a thread of its own: the other calls wait until
    // they are in. Later Saves go there (none for an empty folder).
    static void UseFolder(const std::string& folder);
    // Writes the blocks to the folder when new ones were made since they were loaded; true
    // when there was nothing to write or it was written, else false with the reason.
    static bool Save(std::string& error);
    // The block under `key`, rendered by `render` the first time.
    [[nodiscard]] static std::vector<float> Get(uint64_t key,
                                                const std::function<std::vector<float>()>& render);
    // Blocks known now (for tests).
    [[nodiscard]] static std::size_t Size();
    // Forgets every block and the folder (for tests).
    static void Reset();
};

}  // namespace engine
