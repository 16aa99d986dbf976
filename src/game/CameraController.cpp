/*
 * Eases the camera toward a target rebuilt each frame from the player's x and the height and depth
 * of its current stair. Start records the two distances that define this target, so camera and
 * first stair must be in their intended places by then. While there is no living player, the
 * camera stays where it is.
 */
#include "game/CameraController.h"

#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Smoothing.h"
#include "game/player/PlayerController.h"

namespace game {

void CameraController::Fields(engine::FieldVisitor& v) {
    v("smoothTime", smoothTime, engine::FieldRange{0, 10});
}

void CameraController::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::ReplaceOlder);
}

void CameraController::Start() {
    glm::vec3 camera = transform().Position();
    // firstStair has to be set before this runs.
    glm::vec3 stair = firstStair->transform().Position();
    originalZDistance = camera.z - stair.z;
    originalYDistance = camera.y - stair.y;
}

void CameraController::Update() {
    PlayerController* player = PlayerController::Instance.Get();
    if (!player || player->PlayerState() != PlayerState::Living) {
        return;
    }
    glm::vec3 camera = transform().Position();
    glm::vec3 playerPos = player->transform().Position();
    glm::vec3 stair = player->CurrentStairPos();
    // Adding this to camera cancels the camera's own position. With camera y 7, stair y 3 and a
    // kept distance of 5, the offset is 1 and the target 8, which is stair plus distance.
    glm::vec3 offset(playerPos.x - camera.x, originalYDistance - (camera.y - stair.y),
                     originalZDistance - (camera.z - stair.z));
    transform().SetPosition(engine::SmoothDamp(camera, camera + offset, velocity, smoothTime,
                                               engine::Time::DeltaTime()));
}

void CameraController::OnDestroy() {
    ReleaseInstance(Instance, *this);
}

}  // namespace game
