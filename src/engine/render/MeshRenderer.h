#pragma once
// MeshRenderer: draws a mesh with a material at its object's placement, while the object is
// active and the renderer enabled.
//
// `material` may be shared by many renderers. GetMaterialInstance() gives this renderer a copy
// of its own on first use (later calls return the same copy), so the game can change one
// object's colour without touching the others. A copy made by Instantiate shares the mesh and a
// shared material, and gets its own copy of an instance, so copies never change each other.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

class MeshRenderer final : public ComponentT<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Drawn turned toward the camera: the camera's rotation replaces the object's (3D text).
    bool faceCamera = false;

    // This renderer's own material; a renderer without a material gets a white one.
    Material& GetMaterialInstance();
    [[nodiscard]] bool HasMaterialInstance() const;

    // World-space axis-aligned box around the mesh as it is drawn (empty at the object's
    // position when there is no mesh). A renderer facing the camera is measured as the main
    // camera turns it.
    [[nodiscard]] Bounds WorldBounds() const;
    // The matrix it is drawn with for this camera (null: its object's own matrix).
    [[nodiscard]] glm::mat4 DrawMatrix(const Camera* camera) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<Material> instance;
};

}  // namespace engine
