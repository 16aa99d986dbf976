#pragma once
// The scenes of a World by name (each World knows the scenes it was given). A scene is a builder
// (code that creates its objects, templates and wiring) plus a data file with its designer-set
// values (data/scenes/<Name>.json). Objects that several scenes place alike (long-lived services)
// can take their values from shared data files, applied before the scene's own file, so those
// values live in one place.
//
// LoadScene only asks: the current scene is replaced at the end of the frame. Every object of
// the current scene is disabled and destroyed and its routines end; objects kept across loads
// live on. A data file that does not fit the scene stops the load with one message.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world(world) {}

    // The scenes this World can load. `sharedData` names further data files of the same folder
    // (without ".json").
    void Register(const std::string& name, Builder builder,
                  std::vector<std::string> sharedData = {});
    [[nodiscard]] bool IsRegistered(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> RegisteredNames() const;
    // Folder holding the scene data files: by default the one beside the program (see
    // FolderBesideProgram); --scene-data names another.
    void SetDataFolder(std::string folder) { dataFolder = std::move(folder); }
    // <folder of the binary>/data/scenes, or <folder of the binary>/../share/stairhop/scenes
    // for an installed game when the first is missing.
    [[nodiscard]] static std::string FolderBesideProgram();
    [[nodiscard]] const std::string& DataFolder() const;

    void LoadScene(const std::string& name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return activeScene; }
    [[nodiscard]] bool LoadPending() const { return pending.has_value(); }

    // Replaces the scene now; fails with the message when the scene is unknown or its data
    // file is bad. Called by the World at the end of a frame, and by the app for the first scene.
    Result LoadNow(const std::string& name);
    // The same, for callers that keep the message themselves.
    bool LoadNow(const std::string& name, std::string& error);
    // The error of the last failed load at the end of a frame, if any.
    [[nodiscard]] const std::string& LastError() const { return lastError; }
    // The load asked for in this frame failed; the scene that was current is still there (it
    // is built again when the failure came after it was taken down).
    [[nodiscard]] bool LoadFailed() const { return failed; }
    void RunPendingLoad();

private:
    struct Entry {
        Builder builder;
        std::vector<std::string> sharedData;
    };

    World& world;
    std::map<std::string, Entry> registry;
    // Found beside the program when first asked for, unless set before.
    mutable std::optional<std::string> dataFolder;
    bool folderWarned = false;
    std::string activeScene;
    std::optional<std::string> pending;
    std::string lastError;
    bool failed = false;
    bool sceneUnloaded = false;
};

}  // namespace engine
