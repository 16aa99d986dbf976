/*
 * Finds the renderer on an object and reads its size or replaces its look through it. The other
 * functions all go through DrawnRenderer, so an object without a renderer counts as drawing
 * nothing.
 */
#include "game/stairs/DrawnBounds.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

engine::MeshRenderer* DrawnRenderer(const engine::GameObject& object) {
    return object.GetComponent<engine::MeshRenderer>();
}

glm::vec3 DrawnSize(const engine::GameObject& object) {
    const engine::MeshRenderer* render = DrawnRenderer(object);
    return render ? render->WorldBounds().Size() : glm::vec3(0.0f);
}

void SetDrawnLook(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material) {
    if (engine::MeshRenderer* render = DrawnRenderer(object)) {
        render->mesh = std::move(mesh);
        render->material = std::move(material);
    }
}

void CollectDrawnObjects(engine::GameObject& root,
                         std::vector<engine::Ref<engine::GameObject>>& out) {
    // An inactive object ends the walk for its whole subtree, while an active one without a
    // renderer is merely left out and its children are still visited.
    if (!root.activeInHierarchy()) {
        return;
    }
    if (DrawnRenderer(root)) {
        out.emplace_back(root);
    }
    for (engine::Transform* child : root.transform().Children()) {
        CollectDrawnObjects(child->gameObject(), out);
    }
}

}  // namespace game
