#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

#include <sys/stat.h>
#include <map>

#include "engine/core/Fields.h"
#include "engine/core/SceneData.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}

std::string& DataFolderSetting() {
    static std::string folder = STAIRHOP_SOURCE_DATA_DIR "/scenes";
    return folder;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    Registry()[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry()) {
        names.push_back(name);
    }
    return names;
}

void SceneManager::SetDataFolder(std::string folder) {
    DataFolderSetting() = std::move(folder);
}

std::string SceneManager::DataFolder() {
    return DataFolderSetting();
}

void SceneManager::LoadScene(const std::string& name) {
    pending = name;
}

Result SceneManager::LoadNow(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        std::string known;
        for (const auto& [n, b] : Registry()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        return Result::Fail("no scene named '" + name + "' (known: " + known + ")");
    }
    world.Hooks().BeforeSceneUnload();
    world.UnloadSceneObjects();
    activeScene = name;
    world.BeginSceneBuild();
    it->second(world);
    std::vector<GameObject*> built;
    for (Handle h : world.builtObjects) {
        if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) {
            built.push_back(go);
        }
    }
    std::string path = DataFolder() + "/" + name + ".json";
    static bool folderWarned = false;
    if (!folderWarned && !Exists(DataFolder())) {
        // Designer values missing (a moved binary, say): the game still runs, but say so once.
        LogWarning("scene", "data folder " + DataFolder() +
                                " not found; scenes use their built-in defaults");
        folderWarned = true;
    }
    if (Exists(path)) {
        try {
            ApplySceneData(path, built);
        } catch (const SceneDataError& e) {
            world.EndSceneBuildWithoutWaking();
            world.UnloadSceneObjects();
            return Result::Fail(e.what());
        }
    }
    world.EndSceneBuild();
    return Result::Ok();
}

bool SceneManager::LoadNow(const std::string& name, std::string& error) {
    Result loaded = LoadNow(name);
    error = loaded.Error();
    return loaded.IsOk();
}

void SceneManager::RunPendingLoad() {
    if (!pending) {
        return;
    }
    std::string name = std::move(*pending);
    pending.reset();
    Result loaded = LoadNow(name);
    failed = !loaded;
    lastError = loaded.Error();
}

}  // namespace engine
