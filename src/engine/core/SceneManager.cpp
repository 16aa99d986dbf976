#include "engine/core/SceneManager.h"

#include <sys/stat.h>
#include <iostream>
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

bool SceneManager::LoadNow(const std::string& name, std::string& error) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        std::string known;
        for (const auto& [n, b] : Registry()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        error = "scene: no scene named '" + name + "' (known: " + known + ")";
        return false;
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
        std::cerr << "scene: warning: data folder " << DataFolder()
                  << " not found; scenes use their built-in defaults\n";
        folderWarned = true;
    }
    if (Exists(path)) {
        try {
            ApplySceneData(path, built);
        } catch (const SceneDataError& e) {
            error = std::string("scene: ") + e.what();
            world.EndSceneBuildWithoutWaking();
            world.UnloadSceneObjects();
            sceneUnloaded = true;
            return false;
        }
    }
    world.EndSceneBuild();
    return true;
}

void SceneManager::RunPendingLoad() {
    failed = false;
    if (!pending) {
        return;
    }
    std::string name = std::move(*pending);
    pending.reset();
    const std::string previous = activeScene;
    sceneUnloaded = false;
    failed = !LoadNow(name, lastError);
    if (failed && sceneUnloaded && !previous.empty()) {
        // The bad scene was already in place of the current one: bring the current one back,
        // so the game goes on where it was.
        std::string again;
        if (!LoadNow(previous, again)) {
            lastError += "; " + again;
        }
    }
}

}  // namespace engine
