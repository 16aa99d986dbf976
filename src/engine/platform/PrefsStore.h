#pragma once
// Stored progress and settings by key, a service of the World:
//
//   world.Install<PrefsStore>(PrefsStore::Open(folder));        // once, before the first scene
//   PrefsStore& store = world.Service<PrefsStore>();
//   store.SetInt("bestScore", score);                           // in memory until a flush
//   const int best = store.GetInt("bestScore", 0);
//
// The store flushes itself: at the end of every frame when a save is due (or was asked for with
// SaveAtEndOfFrame), and before a scene's objects go. Save() writes at once where nothing may be
// lost in between (a purchase, a claimed reward); the program saves at exit and the window when
// it goes to the background (FlushIfDirty).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/RepeatedWarning.h"

namespace engine {

// The preference store: ints, floats and strings by key, kept in prefs.json in a data folder.
//
// Open(folder) reads the store of a folder (the data folder, a test's own); a World holds it
// as a service (see above), so each World has the store it was given, and none it was not.
//
// A key has one type at a time: setting it with another type replaces it, and reading it with
// the wrong type gives the default with one warning per key. Changes live in memory until
// Save(), which replaces the file as a whole (see WriteFileAtomic). A failed save logs one
// warning and keeps the store dirty, so FlushIfDirty (scene load, going to the background, exit)
// and FlushIfDue (every frame, at most every SAVE_INTERVAL) try again.
//
// A file that cannot be read at all (not a regular file, too large, no JSON object, not one
// entry left readable) is moved aside as prefs.json.bad-<local time>, never deleted, with one
// warning; the store then starts empty and defaults apply. A file with only some damaged
// entries keeps the others, even when the damage breaks the JSON of the whole (a broken byte,
// a NaN, text after the end): it is then read entry by entry, bytes that are not UTF-8 read as
// U+FFFD. Each entry lost is dropped with a warning naming its key, and a copy of the whole
// original is kept under the same kind of name.
class PrefsStore final : public WorldService {
public:
    static constexpr const char* FILE_NAME = "prefs.json";
    // Seconds between the saves of a running game: a crash loses at most this much progress,
    // and a game changing a value every frame still writes the disk rarely.
    static constexpr double SAVE_INTERVAL = 3.0;
    // Far beyond what the game stores; a larger file is refused (moved aside) unread.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // The store of prefs.json in folder, read now.
    [[nodiscard]] static std::unique_ptr<PrefsStore> Open(const std::string& folder);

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
    // With a clock in seconds: saves when something changed and the last save (or failed
    // attempt) is at least SAVE_INTERVAL old. True when nothing is left unsaved.
    bool FlushIfDue(double now);
    // Saves completed since the store was opened (the browser copies the file out after each).
    [[nodiscard]] uint64_t SavesWritten() const { return savesWritten; }
    // What changed is saved at the end of this frame, however recent the last save (the end
    // of a game: its coins and best score go to disk now, not a few seconds later).
    void SaveAtEndOfFrame() { saveRequested = true; }

    // The World's calls: FlushIfDue at the end of every frame (a save now when one was asked
    // for), FlushIfDirty before a scene's objects go.
    void EndOfFrame(const FrameClock& clock) override;
    void BeforeSceneUnload() override { FlushIfDirty(); }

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

    std::string filePath;
    std::map<std::string, Value> values;
    bool dirty = false;
    uint64_t savesWritten = 0;
    bool saveRequested = false;
    // The clock of FlushIfDue: the first change after opening is saved at once.
    double lastFlushClock = 0.0;
    double lastSaveAttempt = -SAVE_INTERVAL;
    mutable std::set<std::string> wrongTypeWarned;
    // A full disk fails every attempt, every few seconds: one warning, then one a minute.
    RepeatedWarning saveFailures;
};

}  // namespace engine
