/*
 * Shows a bonus as "+" and its number, then lifts and fades it over time. SetScoreAndMoveUp writes
 * the text and starts MovingUp, which changes position and colour once per frame and finally
 * deactivates the object. The climb starts wherever the object stands, so place it before the
 * call.
 */
#include "game/stairs/TextMeshController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/TextMesh.h"

namespace game {
namespace {

// The text rises this far while it fades.
constexpr float RISE = 5.0f;

}  // namespace

void TextMeshController::SetScoreAndMoveUp(int bonusScore, float movingUpSpeed) {
    if (!textMesh) {
        textMesh = gameObject().GetComponent<engine::TextMesh>();
    }
    textMesh->text = "+" + std::to_string(bonusScore);
    StartRoutine(MovingUp(movingUpSpeed));
}

engine::Routine TextMeshController::MovingUp(float speed) {
    glm::vec3 startPos = transform().Position();
    glm::vec3 endPos = startPos + glm::vec3(0.0f, RISE, 0.0f);
    engine::Color startColor = textMesh->color;
    engine::Color endColor = startColor;
    endColor.a = 0.0f;
    // Speed is in units per second: at 2.5 the rise takes 5 / 2.5 = 2 seconds.
    float movingTime = RISE / speed;
    float t = 0.0f;
    while (true) {
        // Tested before t advances, so the end position gets its own frame before the object goes
        // inactive.
        if (t >= movingTime) {
            // The next use starts opaque.
            textMesh->color = startColor;
            gameObject().SetActive(false);
            co_return;
        }
        t += engine::Time::DeltaTime();
        float k = engine::Clamp01(t / movingTime);
        transform().SetPosition(engine::Lerp(startPos, endPos, k));
        textMesh->color = engine::Lerp(startColor, endColor, k);
        co_await engine::NextFrame();
    }
}

}  // namespace game
