#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)), material(std::move(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT(other), mesh(other.mesh), material(other.material), faceCamera(other.faceCamera) {
    if (other.HasMaterialInstance()) {
        material = std::make_shared<Material>(*other.material);
        instance = material;
    }
}

Material& MeshRenderer::GetMaterialInstance() {
    if (!HasMaterialInstance()) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        instance = material;
    }
    return *material;
}

bool MeshRenderer::HasMaterialInstance() const {
    // Expired, or not the material any more: someone assigned another one since.
    return material && instance.lock() == material;
}

Bounds MeshRenderer::WorldBounds() const {
    const glm::mat4 model = transform().LocalToWorldMatrix();
    if (!mesh || mesh->vertices.empty()) {
        return {glm::vec3(model[3]), glm::vec3(0.0f)};
    }
    const Bounds local = mesh->LocalBounds();
    // The box of a transformed box: the centre moves, each extent sums the absolute columns.
    const glm::vec3 center = glm::vec3(model * glm::vec4(local.center, 1.0f));
    const glm::mat3 linear(model);
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(linear[axis]) * local.extents[axis];
    }
    return {center, extents};
}

void MeshRenderer::OnEnable() { RenderWorld::Of(*this).Add(*this); }

void MeshRenderer::OnDisable() { RenderWorld::Of(*this).Remove(*this); }

}  // namespace engine
