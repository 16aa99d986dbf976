/*
 * Spreads an object out flat while its colour fades, then switches it off. FadingGround looks up
 * the renderer, resets the scale and starts Fading, which blends scale and colour once per frame
 * from the values it found at its start. Without a renderer the spreading still runs and the
 * colour steps are skipped.
 */
#include "game/stairs/FadingStairController.h"

#include "common/GameplayCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/MeshRenderer.h"
#include "game/stairs/DrawnBounds.h"

namespace game {

void FadingStairController::FadingGround(float scaleFactor) {
    if (!render) {
        render = DrawnRenderer(gameObject());
    }
    transform().SetLocalScale(glm::vec3(1.0f));
    StartRoutine(Fading(scaleFactor));
}

engine::Routine FadingStairController::Fading(float scaleFactor) {
    glm::vec3 startScale = transform().LocalScale();
    // A start scale of 1 and a factor of 1.5 give (1.5, 0, 1.5).
    glm::vec3 endScale(startScale.x * scaleFactor, 0.0f, startScale.z * scaleFactor);
    engine::Color startColor = render ? render->GetMaterialInstance().color : engine::Color{};
    engine::Color endColor = startColor;
    endColor.a = 0.0f;
    float t = 0.0f;
    while (true) {
        // Read anew each frame: the fading time is the manager's.
        float duration = RunFlow::Instance->StairFadingTime();
        if (t >= duration) {
            gameObject().SetActive(false);
            // The next use starts opaque.
            if (render) {
                render->GetMaterialInstance().color = startColor;
            }
            co_return;
        }
        t += engine::Time::DeltaTime();
        // The check above leaves duration greater than zero here. The clamp holds a frame that
        // overshoots at the end values: 0.51 of 0.5 seconds gives 1, not 1.02.
        float k = engine::Clamp01(t / duration);
        transform().SetLocalScale(engine::Lerp(startScale, endScale, k));
        if (render) {
            render->GetMaterialInstance().color = engine::Lerp(startColor, endColor, k);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
