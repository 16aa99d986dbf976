#pragma once
// TextMeshController: the floating bonus text. It shows "+" and the bonus, rises 5 units while
// fading out, then frees itself with its colour restored.
#include "engine/core/Component.h"

namespace engine {
class TextMesh;
}

namespace game {

class TextMeshController : public engine::ComponentT<TextMeshController> {
public:
    void SetScoreAndMoveUp(int bonusScore, float movingUpSpeed);

private:
    engine::Routine MovingUp(float speed);

    // The text draws itself: its colour is the one that fades.
    engine::Ref<engine::TextMesh> textMesh;
    void Refs(engine::RefVisitor& v) override { v(textMesh); }
};

}  // namespace game
