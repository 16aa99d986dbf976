#pragma once
// Rows of the designer tables of GameManager. Every frequency is a chance in [0, 1] tested row
// by row in table order, the first success winning; they are not weights.
#include <vector>

#include "common/GameTypes.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// One row of GameManager::itemData: the item a new stair may carry.
struct ItemData {
    ItemType itemType = ItemType::Bonus_Score;
    int scoreToCreate = 0;  // the row takes part from this score on
    float frequency = 0.0f;

    void Fields(engine::FieldVisitor& v);
};

// One row of GameManager::movingStairData: a score band [min, max) with its swing settings.
struct MovingStairData {
    int minScoreToCreate = 0;
    int maxScoreToCreate = 0;
    float limitLeft = 0.0f;  // world x
    float limitRight = 0.0f;
    float minMovingSpeed = 0.0f;
    float maxMovingSpeed = 0.0f;
    float frequency = 0.0f;  // chance that a stair of this band swings at all
    std::vector<LerpType> lerpType;

    // Refuses limits out of order, speeds that are not positive and an empty curve list: such
    // a band would swing with legs of no duration.
    void Fields(engine::FieldVisitor& v);
};

// One row of GameManager::mysteryBoxEventData.
struct EventData {
    MysteryBoxEventType eventType = MysteryBoxEventType::Fixed_Item_Position;
    float frequency = 0.0f;

    void Fields(engine::FieldVisitor& v);
};

}  // namespace game
