#include "game/stairs/ObstacleController.h"

#include "common/GameplayCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/stairs/DrawnBounds.h"

namespace game {

void ObstacleController::Start() {
    render = DrawnRenderer(gameObject());
}

void ObstacleController::Explode() {
    // An obstacle blown up in the frame it was placed has not looked up its renderer yet.
    if (!render) {
        render = DrawnRenderer(gameObject());
    }
    float halfHeight = render ? render->WorldBounds().extents.y : 0.0f;
    GameSpawns::Instance->CreateCubeExplodeEffect(transform().Position() +
                                                  glm::vec3(0.0f, halfHeight, 0.0f));
    transform().SetParent(nullptr, true);
    gameObject().SetActive(false);
}

}  // namespace game
