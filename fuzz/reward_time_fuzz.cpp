// Fuzzes the stored daily reward time: whatever text the preference file holds under its key,
// the reward manager neither crashes nor reads a time it cannot stand behind (an unreadable
// text counts as "available now"), and a time it stores reads back as stored.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "progress/DailyRewardManager.h"

namespace {

using VelmoroGames::DailyRewardManager;

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stairhop-fuzz-reward-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    engine::World world;
    engine::PrefsStore& store =
        world.Install<engine::PrefsStore>(engine::PrefsStore::Open(Folder()));
    auto& manager = world.CreateObject("DailyRewardManager").AddComponent<DailyRewardManager>();
    store.SetString(DailyRewardManager::NextRewardTimePPK,
                    std::string(reinterpret_cast<const char*>(data), size));

    const bool now = manager.CanRewardNow();
    const int64_t left = manager.TimeUntilNextReward();
    if (now != (left <= 0)) {
        std::abort();
    }
    const std::optional<std::string> text = DailyRewardManager::StoredText();
    if (!text || *text != std::string(reinterpret_cast<const char*>(data), size)) {
        std::abort();
    }
    // Collecting always writes a time that reads back as a waiting period.
    manager.ResetNextRewardTime();
    if (manager.CanRewardNow() &&
        manager.rewardHours + manager.rewardMinutes + manager.rewardSeconds > 0) {
        std::abort();
    }
    return 0;
}
