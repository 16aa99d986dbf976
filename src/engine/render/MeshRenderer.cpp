/*
 * Places a mesh in the world and manages which material it draws with. The weak `instance`
 * remembers the private copy, and comparing it with `material` tells whether that copy is still in
 * use, so assigning another material ends the private state without further bookkeeping.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)), material(std::move(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT(other), mesh(other.mesh), material(other.material), faceCamera(other.faceCamera) {
    // The member list shared the other renderer's private material, so it is cloned here and
    // recorded as this copy's own.
    if (other.HasMaterialInstance()) {
        material = std::make_shared<Material>(*other.material);
        instance = material;
    }
}

Material& MeshRenderer::GetMaterialInstance() {
    if (!HasMaterialInstance()) {
        // Replaces the pointer instead of editing the shared material, so other renderers keep
        // theirs.
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        instance = material;
    }
    return *material;
}

bool MeshRenderer::HasMaterialInstance() const {
    // Expired, or not the material any more: someone assigned another one since.
    return material && instance.lock() == material;
}

glm::mat4 MeshRenderer::DrawMatrix(const Camera* camera) const {
    return faceCamera && camera ? camera->FacingMatrix(transform())
                                : transform().LocalToWorldMatrix();
}

Bounds MeshRenderer::WorldBounds() const {
    const glm::mat4 model = DrawMatrix(faceCamera ? RenderWorld::Of(*this).MainCamera() : nullptr);
    if (mesh) {
        // Must come before the vertices are read, because a mesh may fill its arrays only on
        // Refresh().
        mesh->Refresh();
    }
    if (!mesh || mesh->vertices.empty()) {
        // Column 3 of the matrix is its translation, the object's position.
        return {glm::vec3(model[3]), glm::vec3(0.0f)};
    }
    return TransformBounds(mesh->LocalBounds(), model);
}

void MeshRenderer::OnEnable() {
    RenderWorld::Of(*this).Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderWorld::Of(*this).Remove(*this);
}

}  // namespace engine
