#pragma once
// Applies a scene's data file to the objects its builder made.
//
// The file is a JSON object: object name -> component type name -> field -> value, e.g.
//   { "GameManager": { "GameManager": { "reviveWaitTime": 4 } } }
// An object is found by its name among the scene's objects (the first one made, when several
// share it); its component by its type name.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Limits no designer file comes near; beyond them a file is refused with a message.
constexpr int MAX_SCENE_DATA_DEPTH = MAX_JSON_DEPTH;
constexpr std::size_t MAX_SCENE_FILE_BYTES = 4 * 1024 * 1024;

// Throws SceneDataError with a message naming the file, object, component and field.
void ApplySceneData(const std::string& path, const std::vector<GameObject*>& objects);

// Why a folder cannot stand for the game's own scene data: it does not exist, is no folder, or
// holds no data file (*.json) at all, which would leave every scene at its built-in values
// without a word. Empty when it can.
[[nodiscard]] std::string SceneDataFolderProblem(const std::string& folder);

// The parsed file, parsed once per run and kept; parsed again only when its bytes changed.
// Throws SceneDataError when it cannot be read or is not JSON.
[[nodiscard]] const nlohmann::json& ParsedSceneFile(const std::string& path);

}  // namespace engine
