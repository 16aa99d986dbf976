#pragma once
// StairController: one stair of the endless staircase, with five slots on its top.
//
// Each slot is marked by an anchor object, a direct child of the stair. A freshly laid stair
// populates its slots over a few frames (CreateObjects); the mystery-box events may later add a
// coin (FillCoins) or fill the free slots with obstacles (FillObstacles); a pickup gliding to a
// slot blows up the obstacle standing there (RemoveObstacleAtPos). When the stair meets the
// volume tagged "Respawn" it frees itself and everything it carries and asks GameManager for
// the next stair of the path. A stair may also swing sideways (Move).
//
// Every object placed on a stair is its child and stands exactly at an anchor's local position
// (pickups other than coins and the bonus-score pickup 0.2 higher), so slots are compared by
// exact equality of local positions.
#include <glm/vec3.hpp>
#include <vector>

#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Collider;
}

namespace game {

class StairController final : public engine::ComponentT<StairController> {
public:
    // Slot anchors, direct children of the stair (set by the scene builder).
    engine::Ref<engine::GameObject> center;
    engine::Ref<engine::GameObject> middleLeft;
    engine::Ref<engine::GameObject> middleRight;
    engine::Ref<engine::GameObject> connerLeft;
    engine::Ref<engine::GameObject> connerRight;
    void Refs(engine::RefVisitor& v) override {
        v(center);
        v(middleLeft);
        v(middleRight);
        v(connerLeft);
        v(connerRight);
        v(listTransform);
        v(recycled);
    }

    // Local positions of the anchors, captured at the stair object's very first frame.
    [[nodiscard]] glm::vec3 Center() const { return centerPos; }
    [[nodiscard]] glm::vec3 MiddleLeft() const { return middleLeftPos; }
    [[nodiscard]] glm::vec3 MiddleRight() const { return middleRightPos; }
    [[nodiscard]] glm::vec3 ConnerLeft() const { return connerLeftPos; }
    [[nodiscard]] glm::vec3 ConnerRight() const { return connerRightPos; }
    // The captured position of a slot; any value outside the enumeration means ConnerRight.
    [[nodiscard]] glm::vec3 SlotPosition(StairPosition posName) const;

    // True while CreatingObjects runs; the fillings and the swing wait for it.
    [[nodiscard]] bool IsCreatingObjects() const { return isCreatingObjects; }
    // The anchors on which nothing has been placed since the last population.
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& FreeSlots() const {
        return listTransform;
    }

    // Starts CreatingObjects: obstacles, then the bonus-score pickup, then the item, one per
    // frame. Never places more objects than there are free slots.
    void CreateObjects(int obstacleNumber, bool createDoubleScoreObject, ItemType itemToCreate);
    // Blows up the first active obstacle on this stair standing exactly at localPos.
    void RemoveObstacleAtPos(glm::vec3 localPos);
    // Adds one coin in a random free slot, unless the stair is still being populated, already
    // carries a coin or has no free slot.
    void FillCoins();
    // Fills all free slots but one with obstacles, unless the stair is still being populated.
    void FillObstacles();
    // Starts the sideways swing between two world x limits (see Moving in StairController.cpp).
    // Limits out of order or a speed that is not positive: the stair does not swing.
    void Move(float frequency, float limitLeft, float limitRight, float speed, LerpType lerpType);

    void Start() override;
    // A stair recycled while still placing its objects has lost that routine with it.
    void OnDisable() override { isCreatingObjects = false; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine CreatingObjects(int obstacleNumber, bool createDoubleScoreObject,
                                    ItemType itemToCreate);
    engine::Routine FillingCoins();
    engine::Routine FillingObstacles();
    engine::Routine Moving(float frequency, float limitLeft, float limitRight, float speed,
                           LerpType lerpType);
    engine::Routine DisableObject();

    void ResetFreeSlots();
    [[nodiscard]] int RandomFreeSlot() const;
    [[nodiscard]] bool CarriesActiveCoin() const;
    void SetWorldX(float x);

    glm::vec3 centerPos{0.0f};
    glm::vec3 middleLeftPos{0.0f};
    glm::vec3 middleRightPos{0.0f};
    glm::vec3 connerLeftPos{0.0f};
    glm::vec3 connerRightPos{0.0f};
    bool captured = false;
    std::vector<engine::Ref<engine::GameObject>> listTransform;
    bool isCreatingObjects = false;
    // Scratch list of the recycling, kept for its room.
    std::vector<engine::Ref<engine::GameObject>> recycled;
};

}  // namespace game
