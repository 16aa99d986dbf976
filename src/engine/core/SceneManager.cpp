/*
 * Keeps the scene builders by name and replaces the World's current scene with another. LoadScene
 * only stores a name; RunPendingLoad takes it up and calls LoadNow, which unloads the old objects,
 * runs the builder, applies the data files and lets the components check the result before the
 * build is ended. When the data is refused, the new objects are unloaded again and RunPendingLoad
 * builds the previous scene anew.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <map>

#include "engine/core/Fields.h"
#include "engine/core/SceneData.h"
#include "engine/core/World.h"

namespace engine {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder,
                            std::vector<std::string> sharedData) {
    registry[name] = Entry{std::move(builder), std::move(sharedData)};
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return registry.count(name) > 0;
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : registry) {
        names.push_back(name);
    }
    return names;
}

std::string SceneManager::FolderBesideProgram() {
    char exe[4096];
    // readlink writes no terminating NUL, so the path is built from the returned length. On
    // failure the folder stays ".".
    const ssize_t size = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string folder = ".";
    if (size > 0) {
        const std::string path(exe, static_cast<std::size_t>(size));
        folder = path.substr(0, path.rfind('/'));
    }
    // A build folder holds data/ beside the binary; an install puts it in share/stairhop,
    // beside bin/.
    const std::string besides = folder + "/data/scenes";
    const std::string installed = folder + "/../share/stairhop/scenes";
    // When neither folder exists the first is returned, so that is the one the warning in LoadNow
    // names.
    if (!IsFolder(besides) && IsFolder(installed)) {
        return installed;
    }
    return besides;
}

const std::string& SceneManager::DataFolder() const {
    if (!dataFolder) {
        dataFolder = FolderBesideProgram();
    }
    return *dataFolder;
}

void SceneManager::LoadScene(const std::string& name) {
    // A second request before the load runs replaces the first. The name is not checked until
    // LoadNow.
    pending = name;
}

Result SceneManager::LoadNow(const std::string& name) {
    auto it = registry.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scene untouched
    // and sceneUnloaded false.
    if (it == registry.end()) {
        std::string known;
        for (const auto& [n, b] : registry) {
            known += (known.empty() ? "" : ", ") + n;
        }
        return Result::Fail("no scene named '" + name + "' (known: " + known + ")");
    }
    world.BeforeSceneUnload();
    world.UnloadSceneObjects();
    activeScene = name;
    world.BeginSceneBuild();
    it->second.builder(world);
    std::vector<GameObject*> built;
    for (Handle h : world.builtObjects) {
        // Objects the builder made and that are already gone no longer resolve and are left out.
        if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) {
            built.push_back(go);
        }
    }
    if (!folderWarned && !Exists(DataFolder())) {
        // Designer values missing (a moved binary, say): the game still runs, but say so once.
        LogWarning("scene", "data folder " + DataFolder() +
                                " not found; scenes use their built-in defaults");
        folderWarned = true;
    }
    // A copy, so the registry entry does not grow with each load. The scene's own file comes last
    // and overrides shared values.
    std::vector<std::string> files = it->second.sharedData;
    files.push_back(name);
    const auto refuse = [&](const std::string& error) {
        world.EndSceneBuildWithoutWaking();
        world.UnloadSceneObjects();
        // Tells RunPendingLoad that the old scene is gone and has to be built again.
        sceneUnloaded = true;
        return Result::Fail(error);
    };
    for (const std::string& file : files) {
        const std::string path = DataFolder() + "/" + file + ".json";
        if (!Exists(path)) {
            continue;
        }
        try {
            ApplySceneData(path, built);
        } catch (const SceneDataError& e) {
            return refuse(e.what());
        }
    }
    try {
        // Runs after all files, so each component checks its final values and not a half-applied
        // state.
        for (GameObject* object : built) {
            for (const auto& component : object->Components()) {
                component->CheckSceneData();
            }
        }
    } catch (const SceneDataError& e) {
        return refuse(DataFolder() + ": " + e.what());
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
    failed = false;
    if (!pending) {
        return;
    }
    std::string name = std::move(*pending);
    // Cleared before the load, so a LoadScene call made while the scene is being built is kept for
    // the next run.
    pending.reset();
    // Copied now because LoadNow overwrites activeScene even when the data is then refused.
    const std::string previous = activeScene;
    sceneUnloaded = false;
    Result loaded = LoadNow(name);
    failed = !loaded;
    lastError = loaded.Error();
    // failed stays true even when the previous scene comes back, since the requested load did
    // fail.
    if (failed && sceneUnloaded && !previous.empty()) {
        // The bad scene was already in place of the current one: bring the current one back,
        // so the game goes on where it was.
        if (Result again = LoadNow(previous); !again) {
            lastError += "; " + again.Error();
        }
    }
}

}  // namespace engine
