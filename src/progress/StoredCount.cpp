/*
 * Reads a count from the preference store and replaces a negative one by 0, in the result and in
 * the store alike.
 */
#include "progress/StoredCount.h"

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace game {

int ReadStoredCount(engine::PrefsStore& store, const std::string& key, int fallback,
                    const std::string& what) {
    // A negative fallback would take the same path below.
    const int stored = store.GetInt(key, fallback);
    if (stored >= 0) {
        return stored;
    }
    engine::LogWarning("progress",
                       "stored " + what + " " + std::to_string(stored) + " is below 0; using 0");
    store.SetInt(key, 0);
    return 0;
}

}  // namespace game
