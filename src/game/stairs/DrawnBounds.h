#pragma once
// What the stairs and pickups ask of the renderer on an object: its drawn size and its look.
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// The object's own renderer, or nullptr when it draws nothing.
[[nodiscard]] engine::MeshRenderer* DrawnRenderer(const engine::GameObject& object);
// Size of the world bounding box of what the object draws; zero when it draws nothing.
[[nodiscard]] glm::vec3 DrawnSize(const engine::GameObject& object);
// Gives the object's renderer another mesh and material (nothing without a renderer).
void SetDrawnLook(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material);
// Every active object under root that draws a mesh: root first, then depth first.
void CollectDrawnObjects(engine::GameObject& root,
                         std::vector<engine::Ref<engine::GameObject>>& out);

}  // namespace game
