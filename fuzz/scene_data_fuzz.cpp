// Fuzzes the designer data: whatever Gameplay.json holds, loading the scene either refuses it
// with a message or builds a scene that then plays a few frames without crashing.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backends/headless/HeadlessHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PrefsStore.h"
#include "scenes/Scenes.h"

namespace {

// At 1/60 s a step, five frames play about 0.08 s of game time.
constexpr int FRAMES_PLAYED = 5;

// One folder serves the whole process, both as scene data folder and as preference folder.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stairhop-fuzz-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = Folder();
    {
        // Truncating matters because the file is reused: 10 bytes after an input of 50 must leave
        // 10. The block closes the stream, so the bytes are in the file before LoadNow reads it.
        std::ofstream out(folder + "/Gameplay.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Declared before the world, so it is still there while the world is destroyed.
    engine::LogCapture quiet;
    engine::World world;
    game::RegisterGameScenes(world.Scenes());
    world.Scenes().SetDataFolder(folder);
    world.Service<game::Autostart>().on = true;
    world.Install<engine::DataFolder>(std::make_unique<engine::DataFolder>(folder));
    world.Install<engine::PrefsStore>(engine::PrefsStore::Open(folder));
    // A fixed seed keeps the random draws from varying between runs of one input.
    world.Install<engine::Random>(std::make_unique<engine::Random>(1));
    engine::HeadlessHooks hooks;
    world.SetHooks(&hooks);
    // A refused load is a valid outcome and simply skips the frames.
    if (world.Scenes().LoadNow("Gameplay")) {
        for (int i = 0; i < FRAMES_PLAYED; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    // The hooks are declared after the world and so destroyed first; detaching them keeps the
    // world from holding a dangling pointer.
    world.SetHooks(nullptr);
    return 0;
}
