#pragma once
// ItemController: a pickup on a stair (coin, bonus-score pickup, magnet, mystery box, heart).
//
// It spins (all but the bonus-score pickup), reacts when the character ("Player") touches it
// with its sound, burst and effect and then frees itself, pulls coins to the character while
// magnet mode is on, and can glide to a named slot of its stair for a mystery-box event. A
// pickup is free for its pool once it is detached and inactive.
#include <glm/vec3.hpp>

#include "common/GameTypes.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class StairController;

class ItemController final : public engine::ComponentT<ItemController> {
public:
    float minRotatingSpeed = 150.0f;  // degrees per second
    float maxRotatingSpeed = 300.0f;
    game::ItemType itemType = game::ItemType::Coin;

    // The kind, copied from itemType at the pickup's first frame (Bonus_Score before that).
    [[nodiscard]] game::ItemType ItemType() const { return currentItemType; }
    [[nodiscard]] glm::vec3 Size() const { return size; }
    [[nodiscard]] float RotatingSpeed() const { return rotatingSpeed; }

    // Pays one coin, plays the coin burst and frees the coin (no sound).
    void ExplodeCoin();
    // Starts MovingToFixedLocalPosition: glides the pickup on its stair to that slot.
    void MoveToPosition(float speed, StairPosition posName);

    void Fields(engine::FieldVisitor& v) override;
    void Refs(engine::RefVisitor& v) override { v(stairControl); }
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine MovingToFixedLocalPosition(float speed, StairPosition posName);
    engine::Routine MovingToPlayer();
    [[nodiscard]] glm::vec3 RaisedPoint() const;
    void Free();

    game::ItemType currentItemType = game::ItemType::Bonus_Score;
    engine::Ref<StairController> stairControl;
    glm::vec3 size{0.0f};
    float rotatingSpeed = 0.0f;
};

}  // namespace game
