#pragma once
// Applies a scene's data file to the objects its builder made.
//
// The file is a JSON object: object name -> component type name -> field -> value, e.g.
//   { "GameManager": { "GameManager": { "reviveWaitTime": 4 } } }
// An object is found by its name among the scene's objects (the first one made, when several
// share it); its component by its type name.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Throws SceneDataError with a message naming the file, object, component and field.
void ApplySceneData(const std::string& path, const std::vector<GameObject*>& objects);

}  // namespace engine
