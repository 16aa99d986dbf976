#pragma once
// FadingStairController: the copy of a stair shown where the character lands. It spreads out
// flat by a factor and fades out over GameManager::StairFadingTime(), then frees itself with
// its colour restored, ready for the next use.
#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class FadingStairController : public engine::ComponentT<FadingStairController> {
public:
    // Resets the scale to 1 and starts Fading.
    void FadingGround(float scaleFactor);

private:
    engine::Routine Fading(float scaleFactor);

    engine::Ref<engine::MeshRenderer> render;
    void Refs(engine::RefVisitor& v) override { v(render); }
};

}  // namespace game
