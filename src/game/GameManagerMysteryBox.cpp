// Mystery-box events: one randomly chosen event per box. Each event but the speed one orders
// its targets nearest first, one per frame, then acts on them one after another with a short
// pause, so that the effect sweeps up the staircase away from the character. One at a time.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairController.h"

namespace game {
namespace {

// Coins and obstacles a tenth of the view's height below its bottom edge, or lower, are left
// alone.
constexpr float VIEW_BOTTOM_MARGIN = -0.1f;

float PlayerZ() {
    return PlayerController::Instance->transform().Position().z;
}

bool InOrAboveView(const engine::GameObject& target) {
    engine::Camera* camera = engine::Camera::Main();
    return camera &&
           camera->WorldToViewportPoint(target.transform().Position()).y > VIEW_BOTTOM_MARGIN;
}

}  // namespace

void GameManager::HandleMysteryBoxEvents() {
    if (isHandleMysteryBoxEvent) {
        return;
    }
    for (const EventData& row : mysteryBoxEventData) {
        if (Service<engine::Random>().Value() > row.frequency) {
            continue;
        }
        switch (row.eventType) {
            case MysteryBoxEventType::Fixed_Item_Position:
                StartFixingPositionForItem();
                break;
            case MysteryBoxEventType::Fill_Coin:
                StartRoutine(FillingCoins());
                break;
            case MysteryBoxEventType::Maximum_Player_Speed:
                // No routine and no guard: the character runs its own fast mode.
                PlayerController::Instance->MinimumMovingPoints();
                break;
            case MysteryBoxEventType::Collect_All_Coins:
                StartRoutine(CollectingAllCoins());
                break;
            case MysteryBoxEventType::Fill_Obstacle:
                StartRoutine(FillingObstacles());
                break;
            case MysteryBoxEventType::Destroy_All_Obstacles:
                StartRoutine(DestroyingAllObstacles());
                break;
        }
        return;
    }
    StartFixingPositionForItem();
}

void GameManager::StartFixingPositionForItem() {
    game::ItemType kind = Service<engine::Random>().Value() <= 0.5f ? game::ItemType::Coin
                                                                    : game::ItemType::Bonus_Score;
    StartRoutine(FixingPositionForItem(kind));
}

engine::Routine GameManager::FixingPositionForItem(game::ItemType itemType) {
    return RunningMysteryBoxEvent(EventKind::FixItems, itemType);
}

engine::Routine GameManager::FillingCoins() {
    return RunningMysteryBoxEvent(EventKind::FillCoins, game::ItemType::Coin);
}

engine::Routine GameManager::CollectingAllCoins() {
    return RunningMysteryBoxEvent(EventKind::CollectCoins, game::ItemType::Coin);
}

engine::Routine GameManager::FillingObstacles() {
    return RunningMysteryBoxEvent(EventKind::FillObstacles, game::ItemType::Coin);
}

engine::Routine GameManager::DestroyingAllObstacles() {
    return RunningMysteryBoxEvent(EventKind::DestroyObstacles, game::ItemType::Coin);
}

void GameManager::CollectEventCandidates(EventKind kind, game::ItemType itemType) {
    eventCandidates.clear();
    auto addActive = [this](PoolKind pool) {
        for (const engine::Ref<engine::GameObject>& element : Pool(pool).Items()) {
            if (engine::GameObject* e = element.Get(); e && e->activeInHierarchy()) {
                eventCandidates.push_back({*e, e->ActivationCount()});
            }
        }
    };
    switch (kind) {
        case EventKind::FixItems:
            if (itemType == game::ItemType::Bonus_Score) {
                addActive(PoolKind::BonusScore);
            } else if (itemType == game::ItemType::Coin) {
                addActive(PoolKind::Coin);
            } else {
                addActive(PoolKind::MysteryBox);
            }
            break;
        case EventKind::CollectCoins:
            addActive(PoolKind::Coin);
            break;
        case EventKind::DestroyObstacles:
            addActive(PoolKind::Obstacle);
            break;
        case EventKind::FillCoins:
        case EventKind::FillObstacles:
            addActive(PoolKind::Stair);
            break;
    }
}

bool GameManager::KeepsEventTarget(EventKind kind, const engine::GameObject& target) const {
    float z = target.transform().Position().z;
    switch (kind) {
        case EventKind::CollectCoins:
        case EventKind::DestroyObstacles:
            return InOrAboveView(target);
        case EventKind::FillObstacles:
            return z > PlayerZ() + 2.0f * stairSize.z;
        case EventKind::FillCoins:
        case EventKind::FixItems:
            return z > PlayerZ() + stairSize.z;
    }
    return false;
}

void GameManager::ActOnEventTarget(EventKind kind, engine::GameObject& target, StairPosition slot) {
    switch (kind) {
        case EventKind::CollectCoins:
            target.GetComponent<ItemController>()->ExplodeCoin();
            break;
        case EventKind::DestroyObstacles:
            target.GetComponent<ObstacleController>()->Explode();
            break;
        case EventKind::FillCoins:
            target.GetComponent<StairController>()->FillCoins();
            break;
        case EventKind::FillObstacles:
            target.GetComponent<StairController>()->FillObstacles();
            break;
        case EventKind::FixItems:
            target.GetComponent<ItemController>()->MoveToPosition(itemMovingSpeed, slot);
            break;
    }
}

engine::Routine GameManager::RunningMysteryBoxEvent(EventKind kind, game::ItemType itemType) {
    isHandleMysteryBoxEvent = true;
    CollectEventCandidates(kind, itemType);
    eventResult.clear();

    // Ordering: one pass per target; every candidate dropped by the keep test costs a frame,
    // and so does every target taken.
    while (!eventCandidates.empty()) {
        std::ptrdiff_t nearest = -1;
        std::size_t i = 0;
        while (i < eventCandidates.size()) {
            engine::GameObject* candidate = eventCandidates[i].object.Get();
            if (!candidate || !KeepsEventTarget(kind, *candidate)) {
                eventCandidates.erase(eventCandidates.begin() + static_cast<std::ptrdiff_t>(i));
                co_await engine::NextFrame();
                continue;
            }
            engine::GameObject* best =
                nearest < 0 ? nullptr
                            : eventCandidates[static_cast<std::size_t>(nearest)].object.Get();
            if (!best || candidate->transform().Position().z < best->transform().Position().z) {
                nearest = static_cast<std::ptrdiff_t>(i);
            }
            ++i;
        }
        if (nearest >= 0) {
            eventResult.push_back(eventCandidates[static_cast<std::size_t>(nearest)]);
            eventCandidates.erase(eventCandidates.begin() + nearest);
            co_await engine::NextFrame();
        }
    }

    StairPosition slot = StairPosition::CENTER;
    if (kind == EventKind::FixItems) {
        static constexpr StairPosition SLOTS[] = {
            StairPosition::CENTER, StairPosition::MIDDLE_RIGHT, StairPosition::MIDDLE_LEFT,
            StairPosition::CORNER_LEFT, StairPosition::CORNER_RIGHT};
        slot = SLOTS[Service<engine::Random>().Range(0, 5)];
    }
    float pause =
        (kind == EventKind::CollectCoins || kind == EventKind::DestroyObstacles) ? 0.05f : 0.03f;
    // Acting, nearest first. NOTE: a target that has left play since it was ordered (collected,
    // exploded, recycled, or taken again from its pool for another stair) is skipped without a
    // pause, so a collected coin never pays twice and a reused object is not touched.
    for (std::size_t i = 0; i < eventResult.size(); ++i) {
        engine::GameObject* target = eventResult[i].object.Get();
        if (!target || !target->activeInHierarchy() ||
            target->ActivationCount() != eventResult[i].activation) {
            continue;
        }
        ActOnEventTarget(kind, *target, slot);
        co_await engine::WaitSeconds{pause};
    }
    eventResult.clear();
    isHandleMysteryBoxEvent = false;
}

}  // namespace game
