// The stair path: the first stairs of a scene, one new stair per recycled one, and the
// obstacle cap that grows with the score.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/GameManager.h"
#include "game/stairs/StairController.h"
#include "progress/ScoreManager.h"

namespace game {

void GameManager::LayEmptyStair() {
    StairController& stair = GetStairControl();
    stair.gameObject().SetActive(true);
    stair.transform().SetPosition(nextStairPos);
    // The next stair goes one stair height up and one depth forward: with height 1 and depth 2, a
    // stair at (0, 3, 6) puts the next at (0, 4, 8).
    nextStairPos = stair.transform().Position() + glm::vec3(0.0f, stairSize.y, stairSize.z);
    stair.CreateObjects(0, false, game::ItemType::Bonus_Score);
}

// Earlier rows take chances from later ones: two eligible rows of frequency 0.5 win about 50% and
// 25% of the time, and the other 25% falls through to Bonus_Score.
game::ItemType GameManager::ChooseItem(int score) const {
    // Rows are tried in table order; the first success wins.
    for (const ItemData& row : itemData) {
        if (row.scoreToCreate > score) {
            continue;
        }
        if (Service<engine::Random>().Value() <= row.frequency) {
            return row.itemType;
        }
    }
    return game::ItemType::Bonus_Score;
}

const MovingStairData* GameManager::FindMovingBand(int score) const {
    for (const MovingStairData& row : movingStairData) {
        // The upper bound is left out so that bands can meet: with 0 to 50 and 50 to 100, a score
        // of 50 is in the second only.
        if (row.minScoreToCreate <= score && score < row.maxScoreToCreate) {
            return &row;
        }
    }
    return nullptr;
}

void GameManager::CreateNextStair() {
    StairController& stair = GetStairControl();
    stair.gameObject().SetActive(true);
    stair.transform().SetPosition(nextStairPos);
    nextStairPos = stair.transform().Position() + glm::vec3(0.0f, stairSize.y, stairSize.z);

    game::ItemType item = ChooseItem(VelmoroGames::ScoreManager::Instance->Score());
    // Range excludes its upper bound, hence the + 1: an obstacleNumber of 2 draws 0, 1 or 2.
    int obstacles = Service<engine::Random>().Range(0, obstacleNumber + 1);
    stair.CreateObjects(obstacles, true, item);

    const MovingStairData* band = FindMovingBand(VelmoroGames::ScoreManager::Instance->Score());
    // An empty curve list would leave nothing to index below, so the stair stays still.
    if (!band || band->lerpType.empty()) {
        return;
    }
    float speed = Service<engine::Random>().Range(band->minMovingSpeed, band->maxMovingSpeed);
    LerpType curve = band->lerpType[static_cast<std::size_t>(
        Service<engine::Random>().Range(0, static_cast<int>(band->lerpType.size())))];
    stair.Move(band->frequency, band->limitLeft, band->limitRight, speed, curve);
}

engine::Routine GameManager::IncreaseObstacleNumber() {
    while (gameState == game::GameState::Playing) {
        // Recomputed from the score instead of counted up, so repeated frames add nothing. With
        // 100 points a step, a minimum of 1 and a maximum of 5, a score of 250 gives 1 + 2 = 3.
        // The inner max prevents a division by zero.
        int steps = std::max(0, VelmoroGames::ScoreManager::Instance->Score() /
                                    std::max(1, scoreToIncreaseObstacle));
        obstacleNumber = std::min(minObstacleNumber + steps, maxObstacleNumber);
        co_await engine::NextFrame();
    }
}

}  // namespace game
