#pragma once
// ObstacleController: an obstacle block on a stair (tag "Finish"). Explode plays the obstacle
// burst at the block and frees it for its pool (detached and inactive).
#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ObstacleController final : public engine::ComponentT<ObstacleController> {
public:
    void Explode();

    void Start() override;

private:
    engine::Ref<engine::MeshRenderer> render;
    void Refs(engine::RefVisitor& v) override { v(render); }
};

}  // namespace game
