#include "game/stairs/StairController.h"

#include <cmath>
#include <utility>

#include "common/GameTags.h"
#include "common/GameplayCalls.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/stairs/DrawnBounds.h"
#include "game/stairs/EasyType.h"
#include "game/stairs/ItemController.h"
#include "game/stairs/ObstacleController.h"
#include "game/stairs/StairSearch.h"

namespace game {
namespace {

// Pickups other than coins float a little above their slot.
constexpr float RAISED_ITEM_HEIGHT = 0.2f;

glm::vec3 LocalPositionOf(const engine::Ref<engine::GameObject>& anchor) {
    return anchor->transform().LocalPosition();
}

}  // namespace

void StairController::Start() {
    if (captured) {
        return;
    }
    captured = true;
    centerPos = LocalPositionOf(center);
    middleLeftPos = LocalPositionOf(middleLeft);
    middleRightPos = LocalPositionOf(middleRight);
    connerLeftPos = LocalPositionOf(connerLeft);
    connerRightPos = LocalPositionOf(connerRight);
}

glm::vec3 StairController::SlotPosition(StairPosition posName) const {
    switch (posName) {
        case StairPosition::CENTER:
            return Center();
        case StairPosition::MIDDLE_LEFT:
            return MiddleLeft();
        case StairPosition::MIDDLE_RIGHT:
            return MiddleRight();
        case StairPosition::CORNER_LEFT:
            return ConnerLeft();
        default:
            return ConnerRight();
    }
}

void StairController::ResetFreeSlots() {
    listTransform.clear();
    listTransform.push_back(center);
    listTransform.push_back(middleLeft);
    listTransform.push_back(middleRight);
    listTransform.push_back(connerLeft);
    listTransform.push_back(connerRight);
}

int StairController::RandomFreeSlot() const {
    return Service<engine::Random>().Range(0, static_cast<int>(listTransform.size()));
}

void StairController::CreateObjects(int obstacleNumber, bool createDoubleScoreObject,
                                    ItemType itemToCreate) {
    StartRoutine(CreatingObjects(obstacleNumber, createDoubleScoreObject, itemToCreate));
}

engine::Routine StairController::CreatingObjects(int obstacleNumber, bool createDoubleScoreObject,
                                                 ItemType itemToCreate) {
    isCreatingObjects = true;
    ResetFreeSlots();

    // NOTE: a request for more objects than free slots places only as many as there are.
    for (int i = 0; i < obstacleNumber && !listTransform.empty(); ++i) {
        int index = RandomFreeSlot();
        GameSpawns::Instance->CreateObstacle(LocalPositionOf(listTransform[index]), transform());
        listTransform.erase(listTransform.begin() + index);
        co_await engine::NextFrame();
    }

    if (createDoubleScoreObject) {
        if (!listTransform.empty()) {
            int index = RandomFreeSlot();
            // The bonus-score slot stays free: the item may share it.
            GameSpawns::Instance->CreateBonusScore(LocalPositionOf(listTransform[index]),
                                                   transform());
        }
        co_await engine::NextFrame();
    }

    if (!listTransform.empty()) {
        int index = RandomFreeSlot();
        glm::vec3 slot = LocalPositionOf(listTransform[index]);
        glm::vec3 raised = slot + glm::vec3(0.0f, RAISED_ITEM_HEIGHT, 0.0f);
        bool placed = true;
        switch (itemToCreate) {
            case ItemType::Coin:
                GameSpawns::Instance->CreateCoin(slot, transform());
                break;
            case ItemType::Magnet:
                GameSpawns::Instance->CreateMagnet(raised, transform());
                break;
            case ItemType::Mystery_Box:
                GameSpawns::Instance->CreateMysteryBox(raised, transform());
                break;
            case ItemType::Heart:
                GameSpawns::Instance->CreateHeart(raised, transform());
                break;
            default:
                placed = false;
                break;
        }
        if (placed) {
            listTransform.erase(listTransform.begin() + index);
        }
    }
    co_await engine::NextFrame();
    isCreatingObjects = false;
}

void StairController::RemoveObstacleAtPos(glm::vec3 localPos) {
    ObstacleController* obstacle = FindActiveInHierarchy<ObstacleController>(
        transform(),
        [&](const ObstacleController& o) { return o.transform().LocalPosition() == localPos; });
    if (obstacle) {
        obstacle->Explode();
    }
}

bool StairController::CarriesActiveCoin() const {
    return FindActiveInHierarchy<ItemController>(transform(), [](const ItemController& item) {
               return item.ItemType() == ItemType::Coin;
           }) != nullptr;
}

void StairController::FillCoins() {
    if (isCreatingObjects || CarriesActiveCoin() || listTransform.empty()) {
        return;
    }
    StartRoutine(FillingCoins());
}

engine::Routine StairController::FillingCoins() {
    int index = RandomFreeSlot();
    GameSpawns::Instance->CreateCoinExplodeEffect(listTransform[index]->transform().Position());
    co_await engine::NextFrame();
    // Only the guarded mystery-box events touch the free slots meanwhile; check anyway.
    if (index < static_cast<int>(listTransform.size())) {
        GameSpawns::Instance->CreateCoin(LocalPositionOf(listTransform[index]), transform());
        listTransform.erase(listTransform.begin() + index);
    }
    co_await engine::NextFrame();
}

void StairController::FillObstacles() {
    if (isCreatingObjects) {
        return;
    }
    StartRoutine(FillingObstacles());
}

engine::Routine StairController::FillingObstacles() {
    ItemController* bonus = FindActiveInHierarchy<ItemController>(
        transform(),
        [](const ItemController& item) { return item.ItemType() == ItemType::Bonus_Score; });
    glm::vec3 keptFree = bonus ? bonus->transform().LocalPosition() : glm::vec3(0.0f);
    for (std::size_t i = 0; i < listTransform.size(); ++i) {
        if (LocalPositionOf(listTransform[i]) == keptFree) {
            listTransform.erase(listTransform.begin() + static_cast<std::ptrdiff_t>(i));
            co_await engine::NextFrame();
            break;
        }
    }

    // One free slot is always left open for the character.
    int count = static_cast<int>(listTransform.size()) - 1;
    for (int i = 0; i < count; ++i) {
        int index = RandomFreeSlot();
        if (index >= static_cast<int>(listTransform.size())) {
            break;
        }
        GameSpawns::Instance->CreateCubeExplodeEffect(listTransform[index]->transform().Position());
        co_await engine::NextFrame();
        if (index < static_cast<int>(listTransform.size())) {
            GameSpawns::Instance->CreateObstacle(LocalPositionOf(listTransform[index]),
                                                 transform());
            listTransform.erase(listTransform.begin() + index);
        }
        co_await engine::NextFrame();
    }
}

void StairController::Move(float frequency, float limitLeft, float limitRight, float speed,
                           LerpType lerpType) {
    StartRoutine(Moving(frequency, limitLeft, limitRight, speed, lerpType));
}

void StairController::SetWorldX(float x) {
    glm::vec3 position = transform().Position();
    position.x = x;
    transform().SetPosition(position);
}

engine::Routine StairController::Moving(float frequency, float limitLeft, float limitRight,
                                        float speed, LerpType lerpType) {
    if (Service<engine::Random>().Value() > frequency) {
        co_return;
    }
    // NOTE: limits out of order or a speed that is not positive would give legs of no duration
    // repeated without a wait; such a stair does not swing.
    if (!(limitLeft < limitRight) || !(speed > 0.0f) || !std::isfinite(limitLeft) ||
        !std::isfinite(limitRight) || !std::isfinite(speed)) {
        co_return;
    }
    while (isCreatingObjects) {
        co_await engine::NextFrame();
    }

    float startX = transform().Position().x;
    bool leftFirst = Service<engine::Random>().Value() <= 0.5f;
    // The first leg goes to one limit; then each cycle goes out to the other limit and back
    // to where the cycle began, both legs with the cycle's duration.
    float from = startX;
    float to = leftFirst ? limitLeft : limitRight;
    float duration = leftFirst ? (startX - limitLeft) / speed : (limitRight - startX) / speed;
    bool backLegNext = false;
    while (true) {
        if (duration > 0.0f) {
            float t = 0.0f;
            while (t < duration) {
                t += engine::Time::DeltaTime();
                float f = EasyType::MatchedLerpType(lerpType, t / duration);
                SetWorldX(from + (to - from) * engine::Clamp01(f));
                co_await engine::NextFrame();
            }
        }
        if (backLegNext) {
            std::swap(from, to);
            backLegNext = false;
            continue;
        }
        from = transform().Position().x;
        to = leftFirst ? limitRight : limitLeft;
        duration = leftFirst ? (limitRight - from) / speed : (from - limitLeft) / speed;
        backLegNext = true;
        if (!(duration > 0.0f)) {
            // A stair standing on or beyond the far limit has cycles of no duration (legs
            // shorter than a frame can end there on a curve that turns back after 1): it waits
            // a frame per cycle instead of spinning through empty legs.
            co_await engine::NextFrame();
        }
    }
}

void StairController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(tags::RESPAWN)) {
        StartRoutine(DisableObject());
    }
}

engine::Routine StairController::DisableObject() {
    recycled.clear();
    CollectDrawnObjects(gameObject(), recycled);
    // NOTE: each object is deactivated before it is detached; detached first, an object whose
    // stair is already inactive would wake up for a moment on its own.
    for (const engine::Ref<engine::GameObject>& object : recycled) {
        if (engine::GameObject* o = object.Get()) {
            o->SetActive(false);
            o->transform().SetParent(nullptr, true);
        }
    }
    recycled.clear();
    RunFlow::Instance->CreateNextStair();
    co_await engine::NextFrame();
    gameObject().SetActive(false);
}

}  // namespace game
