#pragma once
// CameraController: the scene camera follows the character while it lives: sideways with the
// character itself, up and forward with the stair it last landed on, so the view climbs one
// stair at a time and does not bob with each hop. The height and depth relative to the first
// stair, as placed in the scene, are taken at the first frame and kept for the whole run.
//
// One per load of the gameplay scene: a newer one destroys the older one's object.
#include <glm/vec3.hpp>
#include "common/GameTags.h"
#include "common/SingleInstance.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class CameraController : public engine::ComponentT<CameraController> {
public:
    static inline game::InstanceRef<CameraController> Instance{
        "the Gameplay scene's main camera (BuildCamera)"};

    float smoothTime = 0.5f;
    // Reference point of the camera's offsets.
    engine::Ref<engine::GameObject> firstStair;

    [[nodiscard]] glm::vec3 Velocity() const { return velocity; }
    [[nodiscard]] float OriginalYDistance() const { return originalYDistance; }
    [[nodiscard]] float OriginalZDistance() const { return originalZDistance; }

    // After the character's steering and before its hop step of the same frame.
    [[nodiscard]] int ExecutionOrder() const override { return execution_order::CAMERA; }
    void Fields(engine::FieldVisitor& v) override;
    void Refs(engine::RefVisitor& v) override { v(firstStair); }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    glm::vec3 velocity{0.0f};
    float originalZDistance = 0.0f;
    float originalYDistance = 0.0f;
};

}  // namespace game
