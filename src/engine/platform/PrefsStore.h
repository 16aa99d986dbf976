#pragma once
// Stored progress and settings by key:
//
//   PrefsStore::Get().SetInt("bestScore", score);        // in memory until a flush
//   const int best = PrefsStore::Get().GetInt("bestScore", 0);
//
// The frame loops call FlushIfDue every frame; FlushIfDirty saves at once where nothing may be
// lost (a scene change, going to the background, the end of a run).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/RepeatedWarning.h"

namespace engine {

// The preference store: ints, floats and strings by key, kept in prefs.json in a data folder.
//
// Reached class-wide through Get(), which opens the store in DataFolder::Path() on first use;
// Open(folder) points it somewhere else (--data-dir, tests) and starts from that folder's file.
//
// A key has one type at a time: setting it with another type replaces it, and reading it with
// the wrong type gives the default with one warning per key. Changes live in memory until
// Save(), which replaces the file as a whole (see WriteFileAtomic). A failed save logs one
// warning and keeps the store dirty, so FlushIfDirty (scene load, going to the background, the
// end of a run, exit) and FlushIfDue (every frame, at most every SAVE_INTERVAL) try again.
//
// A file that cannot be read at all (not a regular file, too large, no JSON object, not one
// entry left readable) is moved aside as prefs.json.bad-<local time>, never deleted, with one
// warning; the store then starts empty and defaults apply. A file with only some damaged
// entries keeps the others, even when the damage breaks the JSON of the whole (a broken byte,
// a NaN, text after the end): it is then read entry by entry, bytes that are not UTF-8 read as
// U+FFFD. Each entry lost is dropped with a warning naming its key, and a copy of the whole
// original is kept under the same kind of name.
class PrefsStore {
public:
    static constexpr const char* FILE_NAME = "prefs.json";
    // Seconds between the saves of a running game: a crash loses at most this much progress,
    // and a game changing a value every frame still writes the disk rarely.
    static constexpr double SAVE_INTERVAL = 3.0;
    // Far beyond what the game stores; a larger file is refused (moved aside) unread.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    [[nodiscard]] static PrefsStore& Get();
    // Replaces the class-wide store by one read from folder. Unsaved changes of the previous
    // store are dropped: flush it first when they matter.
    static PrefsStore& Open(const std::string& folder);

    void SetInt(const std::string& key, int value);
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = "") const;

    // The stored text itself, for a reader that looks every frame and must not copy it; empty
    // when the key holds no text. Valid until the store next changes.
    [[nodiscard]] std::string_view PeekString(const std::string& key) const;

    [[nodiscard]] bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value to the file now; false (and one warning) when that failed.
    bool Save();
    [[nodiscard]] bool IsDirty() const { return dirty; }
    // Saves only when something changed since the last successful save.
    bool FlushIfDirty();
    // Called every frame with a clock in seconds: saves when something changed and the last
    // save (or failed attempt) is at least SAVE_INTERVAL old. True when nothing is left unsaved.
    bool FlushIfDue(double now);
    // Saves completed since the store was opened (the browser copies the file out after each).
    [[nodiscard]] uint64_t SavesWritten() const { return savesWritten; }

    [[nodiscard]] const std::string& FilePath() const { return filePath; }

private:
    using Value = std::variant<int, float, std::string>;

    explicit PrefsStore(std::string folder);
    void Load();
    void MoveAside(const std::string& reason);
    // Keeps the original beside the file and warns once for each entry dropped (what, why)
    // and each one read with its broken bytes replaced.
    void KeepCopyOfDamaged(const std::string& bytes,
                           const std::vector<std::pair<std::string, std::string>>& dropped,
                           const std::vector<std::string>& repaired);
    [[nodiscard]] std::string FreeBadName() const;
    template <class T>
    const T* Find(const std::string& key, const char* wanted) const;
    void Put(const std::string& key, Value value);

    static std::unique_ptr<PrefsStore>& Instance();

    std::string filePath;
    std::map<std::string, Value> values;
    bool dirty = false;
    uint64_t savesWritten = 0;
    // The clock of FlushIfDue: the first change after opening is saved at once.
    double lastFlushClock = 0.0;
    double lastSaveAttempt = -SAVE_INTERVAL;
    mutable std::set<std::string> wrongTypeWarned;
    // A full disk fails every attempt, every few seconds: one warning, then one a minute.
    RepeatedWarning saveFailures;
};

}  // namespace engine
