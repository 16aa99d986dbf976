#pragma once
// A stored count that can never be negative (a balance, a best score). A negative one, from a
// hand-edited or damaged file, is said once and stored as 0, so the warning does not come back.
#include <string>

namespace engine {
class PrefsStore;
}

namespace game {

// The value under `key` (`fallback` when there is none), 0 when it is below 0.
// `what` names it in the warning.
int ReadStoredCount(engine::PrefsStore& store, const std::string& key, int fallback,
                    const std::string& what);

}  // namespace game
