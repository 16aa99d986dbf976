#include "engine/audio/SynthCache.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// File: the magic, a word that tells the byte order, the version, the block count, then each
// block as its key, its sample count and its samples, all in this machine's own formats.
constexpr char MAGIC[8] = {'S', 'H', 'S', 'Y', 'N', 'T', 'H', '\n'};
// A machine of the opposite byte order reads this as 0x04030201, and Parse refuses the file.
constexpr uint32_t ORDER_MARK = 0x01020304u;
// A block longer than this is not a sound of this game: the file is damaged.
constexpr uint32_t MOST_SAMPLES = 60u * AudioClip::SAMPLE_RATE;

// The mutex guards the other members. The future is declared last so that it is destroyed first:
// its destructor waits for the loading thread, which still uses the mutex and the blocks.
struct Store {
    std::mutex mutex;
    std::unordered_map<uint64_t, std::vector<float>> blocks;
    std::string folder;
    bool changed = false;
    // The folder's file being read; every other call waits for it first.
    std::shared_future<void> loading;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Copies the future under the lock but waits without it, because Load needs the same mutex to
// finish. Load itself must not call this, or it would wait for itself.
void WaitForLoad(Store& store) {
    std::shared_future<void> loading;
    {
        std::lock_guard lock(store.mutex);
        loading = store.loading;
    }
    if (loading.valid()) {
        loading.wait();
    }
}

// Stored in the file's header rather than in each key, so a new synthesis version or sample rate
// makes Parse refuse the whole file.
uint64_t Salt() {
    return SynthKey('v')
        .Add(SynthCache::SYNTH_VERSION)
        .Add(static_cast<uint32_t>(AudioClip::SAMPLE_RATE))
        .Value();
}

// The type of the value sets how many bytes are written, so it must match the type Parse takes at
// that place.
template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest(bytes) {}
    template <class T>
    bool Take(T& value) {
        if (rest.size() < sizeof value) {
            return false;
        }
        // Copied rather than cast, since a value in the file may sit at an unaligned address.
        std::memcpy(&value, rest.data(), sizeof value);
        rest.remove_prefix(sizeof value);
        return true;
    }
    bool TakeFloats(std::vector<float>& out, uint32_t count) {
        const std::size_t size = static_cast<std::size_t>(count) * sizeof(float);
        // Checked before the resize, so a wrong count fails without allocating memory for it.
        if (rest.size() < size) {
            return false;
        }
        out.resize(count);
        std::memcpy(out.data(), rest.data(), size);
        rest.remove_prefix(size);
        return true;
    }
    [[nodiscard]] bool Done() const { return rest.empty(); }

private:
    std::string_view rest;
};

// On failure `blocks` may already hold some entries, so the caller must discard it.
bool Parse(std::string_view bytes, std::unordered_map<uint64_t, std::vector<float>>& blocks) {
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        return false;
    }
    Reader in(bytes.substr(sizeof MAGIC));
    uint32_t order = 0;
    uint64_t salt = 0;
    uint32_t count = 0;
    if (!in.Take(order) || order != ORDER_MARK || !in.Take(salt) || salt != Salt() ||
        !in.Take(count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        uint32_t samples = 0;
        std::vector<float> block;
        if (!in.Take(key) || !in.Take(samples) || samples > MOST_SAMPLES ||
            !in.TakeFloats(block, samples)) {
            return false;
        }
        blocks.emplace(key, std::move(block));
    }
    // Bytes left over mean the count and the contents disagree, so the file is refused.
    return in.Done();
}

}  // namespace

SynthKey::SynthKey(char kind) {
    Bytes(&kind, 1);
}

// Each byte is mixed in before the multiplication, so the order of the values matters as well as
// the values.
void SynthKey::Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
}

// Hashes the bits, not the number: 0.0 and -0.0 give different keys.
SynthKey& SynthKey::Add(float value) {
    Bytes(&value, sizeof value);
    return *this;
}

SynthKey& SynthKey::Add(uint32_t value) {
    Bytes(&value, sizeof value);
    return *this;
}

std::string SynthCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative path is passed over, as it would depend on the directory the game was started
    // from.
    if (xdg && xdg[0] == '/') {
        return PathJoin(xdg, "stairhop");
    }
    const char* home = std::getenv("HOME");
    // No home of its own: nothing is kept rather than sounds left in a folder others share.
    return home && home[0] == '/' ? PathJoin(PathJoin(home, ".cache"), "stairhop") : "";
}

namespace {

// Reads the blocks saved at `path` into the store.
void Load(Store& store, const std::string& path) {
    if (!FileExists(path)) {
        return;
    }
    const std::optional<std::string> bytes = ReadFile(path);
    std::unordered_map<uint64_t, std::vector<float>> loaded;
    // Parsed into a map of its own without the lock, so a damaged file adds nothing to the store.
    const bool usable = bytes && Parse(*bytes, loaded);
    std::lock_guard lock(store.mutex);
    if (!usable) {
        // Made by another version, or cut short: the sounds are synthesized afresh instead.
        LogInfo("audio", "the sound cache " + path + " is not usable; it will be made again");
        // Makes the next Save replace the bad file even if no new block is rendered.
        store.changed = true;
        return;
    }
    for (auto& [key, block] : loaded) {
        // A block already in the store wins over the one from the file.
        store.blocks.try_emplace(key, std::move(block));
    }
}

}  // namespace

void SynthCache::UseFolder(const std::string& folder) {
    Store& store = TheStore();
    WaitForLoad(store);
    std::lock_guard lock(store.mutex);
    store.folder = folder;
    store.loading = {};
    if (folder.empty()) {
        return;
    }
    // Read in the background: the start goes on meanwhile, and waits only where it needs a block.
    // The browser build has no threads: there it is read when the first block is asked for.
#ifdef __EMSCRIPTEN__
    constexpr std::launch policy = std::launch::deferred;
#else
    constexpr std::launch policy = std::launch::async;
#endif
    store.loading = std::async(policy, [&store, path = PathJoin(folder, FILE_NAME)] {
                        Load(store, path);
                    }).share();
}

bool SynthCache::Save(std::string& error) {
    Store& store = TheStore();
    WaitForLoad(store);
    std::lock_guard lock(store.mutex);
    if (store.folder.empty() || !store.changed) {
        return true;
    }
    // Mode 0700 gives access to the owner alone.
    if (!MakeDirectories(store.folder, 0700, &error)) {
        error = "cannot create " + store.folder + " (" + error + ")";
        return false;
    }
    std::string bytes(MAGIC, sizeof MAGIC);
    Put(bytes, ORDER_MARK);
    Put(bytes, Salt());
    // The cast fixes the width at four bytes, as Parse expects; a plain size_t could write eight.
    Put(bytes, static_cast<uint32_t>(store.blocks.size()));
    for (const auto& [key, block] : store.blocks) {
        Put(bytes, key);
        Put(bytes, static_cast<uint32_t>(block.size()));
        bytes.append(reinterpret_cast<const char*>(block.data()), block.size() * sizeof(float));
    }
    const std::string path = PathJoin(store.folder, FILE_NAME);
    const WriteResult written = WriteFileAtomic(path, bytes);
    if (!written) {
        error = "cannot write " + path + " (" + written.error + ")";
        return false;
    }
    // Cleared only after a successful write, so a failed Save is tried again by the next one.
    store.changed = false;
    return true;
}

std::vector<float> SynthCache::Get(uint64_t key,
                                   const std::function<std::vector<float>()>& render) {
    Store& store = TheStore();
    WaitForLoad(store);
    {
        std::lock_guard lock(store.mutex);
        const auto found = store.blocks.find(key);
        if (found != store.blocks.end()) {
            return found->second;
        }
    }
    // Rendered without the lock, so other threads can go on. Two threads may render the same key
    // at once; the first to finish is kept, and both return their own copy.
    std::vector<float> block = render();
    std::lock_guard lock(store.mutex);
    // A longer block is returned but not kept: once saved, it would make Parse refuse the whole
    // file.
    if (block.size() <= MOST_SAMPLES) {
        store.blocks.try_emplace(key, block);
        store.changed = true;
    }
    return block;
}

std::size_t SynthCache::Size() {
    Store& store = TheStore();
    WaitForLoad(store);
    std::lock_guard lock(store.mutex);
    return store.blocks.size();
}

void SynthCache::Reset() {
    Store& store = TheStore();
    // Without this wait, a load still running could put its blocks back after the clear.
    WaitForLoad(store);
    std::lock_guard lock(store.mutex);
    store.blocks.clear();
    store.folder.clear();
    store.changed = false;
    store.loading = {};
}

}  // namespace engine
