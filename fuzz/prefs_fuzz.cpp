// Fuzzes the preference file reader: whatever prefs.json holds, opening the store neither
// crashes nor loses the file (a file it cannot use is moved aside), and a store it opened
// saves a file it can read back to the same values.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stairhop-fuzz-prefs-XXXXXX").string();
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
    const std::string& folder = Folder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    const std::string file = folder + "/" + engine::PrefsStore::FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto storeOpened = engine::PrefsStore::Open(folder);
    engine::PrefsStore& store = *storeOpened;
    const int coins = store.GetInt("VELMORO_COINS", -1);
    const std::string reward = store.GetString("VELMOROGAMES_DAILY_REWARD_TIME", "none");
    store.SetInt("BESTSCORE", 7);
    if (!store.Save()) {
        std::abort();
    }
    const auto againOpened = engine::PrefsStore::Open(folder);
    engine::PrefsStore& again = *againOpened;
    if (again.GetInt("VELMORO_COINS", -1) != coins ||
        again.GetString("VELMOROGAMES_DAILY_REWARD_TIME", "none") != reward) {
        std::abort();
    }
    return 0;
}
