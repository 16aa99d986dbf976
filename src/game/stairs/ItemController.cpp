/*
 * Spins a pickup, pays out its effect on contact with the player and returns it to its pool state.
 * Contact arrives in OnTriggerEnter, which branches on itemType and ends in Free, for coins by way
 * of ExplodeCoin. Two routines move the pickup besides: MovingToFixedLocalPosition glides it
 * within its stair, and MovingToPlayer, started for coins at each enabling, waits for magnet mode
 * and then chases the character. Having a parent is the state they share: the glide needs one and
 * stops once it is gone, and the chase begins by dropping it.
 */
#include "game/stairs/ItemController.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "audio/SoundManager.h"
#include "common/GameTags.h"
#include "common/GameplayCalls.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/stairs/DrawnBounds.h"
#include "game/stairs/StairController.h"
#include "progress/CoinManager.h"

namespace game {
namespace {

// A coin in magnet mode is pulled from this distance on, and then flies at this speed.
constexpr float MAGNET_REACH = 7.0f;
constexpr float MAGNET_PULL_SPEED = 10.0f;

// Takes a pointer to member so that the sound is read from the manager after the null check;
// without a manager the pickup is silent.
void PlayPickupSound(Sound SoundManager::*which) {
    if (SoundManager* sound = SoundManager::Instance.Get()) {
        sound->PlaySound(sound->*which);
    }
}

}  // namespace

void ItemController::Fields(engine::FieldVisitor& v) {
    v("minRotatingSpeed", minRotatingSpeed, engine::FieldRange{0, 10000});
    v("maxRotatingSpeed", maxRotatingSpeed, engine::FieldRange{0, 10000});
    v("itemType", itemType);
    int kind = static_cast<int>(itemType);
    // Compared as a number, because a loaded value may lie outside the enumeration.
    v.Check(kind >= 0 && kind <= static_cast<int>(game::ItemType::Heart), "itemType",
            "an item type from 0 to 4", engine::FieldVisitor::Number(kind));
    v.Check(minRotatingSpeed <= maxRotatingSpeed, "maxRotatingSpeed",
            "a speed not below minRotatingSpeed (" +
                engine::FieldVisitor::Number(minRotatingSpeed) + ")",
            engine::FieldVisitor::Number(maxRotatingSpeed));
}

// Runs at each enabling, so a pickup reused from the pool draws a new speed and a coin starts
// watching for the magnet again.
void ItemController::OnEnable() {
    rotatingSpeed = Service<engine::Random>().Range(minRotatingSpeed, maxRotatingSpeed);
    if (itemType == game::ItemType::Coin) {
        StartRoutine(MovingToPlayer());
    }
}

void ItemController::Start() {
    size = DrawnSize(gameObject());
    currentItemType = itemType;
}

void ItemController::Update() {
    if (itemType == game::ItemType::Bonus_Score) {
        return;
    }
    // Scaled by the frame time: 200 degrees per second over a 0.02 second frame turns it 4
    // degrees.
    transform().Rotate(glm::vec3(0.0f, rotatingSpeed * engine::Time::DeltaTime(), 0.0f), true);
}

// Half the drawn height above the pickup's position: a height of 0.6 lifts the point by 0.3. Until
// Start has measured size, it is the position itself.
glm::vec3 ItemController::RaisedPoint() const {
    return transform().Position() + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
}

void ItemController::Free() {
    transform().SetParent(nullptr, true);
    gameObject().SetActive(false);
}

void ItemController::OnTriggerEnter(engine::Collider& other) {
    // A second volume of the character met in the same pass finds the pickup already gone.
    if (!other.gameObject().CompareTag(tags::PLAYER) || !gameObject().activeInHierarchy()) {
        return;
    }
    GameSpawns& spawns = *GameSpawns::Instance;
    // Branches on itemType, not on currentItemType, which still reads Bonus_Score before Start has
    // run.
    switch (itemType) {
        case game::ItemType::Bonus_Score:
            PlayPickupSound(&SoundManager::bonusScore);
            spawns.CreateBonusScoreExplodeEffect(RaisedPoint());
            break;
        case game::ItemType::Coin:
            PlayPickupSound(&SoundManager::coin);
            ExplodeCoin();
            // ExplodeCoin has already freed the coin, so this returns past the Free below.
            return;
        case game::ItemType::Magnet:
            PlayPickupSound(&SoundManager::item);
            spawns.CreateMagnetExplodeEffect(transform().Position());
            CharacterPickups::Instance->EnableMagnetMode();
            break;
        case game::ItemType::Mystery_Box:
            PlayPickupSound(&SoundManager::item);
            spawns.CreateMysteryBoxExplodeEffect(RaisedPoint());
            RunFlow::Instance->HandleMysteryBoxEvents();
            break;
        case game::ItemType::Heart:
            PlayPickupSound(&SoundManager::item);
            spawns.CreateHeartExplodeEffect(transform().Position());
            CharacterPickups::Instance->IncreasePlayerLifes(1);
            break;
    }
    Free();
}

void ItemController::ExplodeCoin() {
    VelmoroGames::CoinManager::Instance->AddCoins(1);
    GameSpawns::Instance->CreateCoinExplodeEffect(RaisedPoint());
    Free();
}

void ItemController::MoveToPosition(float speed, StairPosition posName) {
    StartRoutine(MovingToFixedLocalPosition(speed, posName));
}

engine::Routine ItemController::MovingToFixedLocalPosition(float speed, StairPosition posName) {
    engine::Transform* parent = transform().Parent();
    if (!parent) {
        co_return;
    }
    stairControl = parent->gameObject().GetComponent<StairController>();
    if (!stairControl) {
        co_return;
    }
    glm::vec3 start = transform().LocalPosition();
    glm::vec3 end = stairControl->SlotPosition(posName);
    // The obstacle goes before the glide begins. It is matched by exact local position, so the
    // slot's own position is passed, not a point along the way.
    stairControl->RemoveObstacleAtPos(end);
    // A distance of 3 at speed 6 takes 0.5 seconds. A pickup already at the slot gets a time of 0,
    // which skips the loop and its division.
    float movingTime = glm::distance(start, end) / speed;
    float t = 0.0f;
    while (t < movingTime) {
        t += engine::Time::DeltaTime();
        transform().SetLocalPosition(engine::Lerp(start, end, t / movingTime));
        co_await engine::NextFrame();
        // Collected (or pulled off by the magnet) meanwhile.
        if (!transform().Parent()) {
            co_return;
        }
    }
}

engine::Routine ItemController::MovingToPlayer() {
    co_await engine::NextFrame();
    while (true) {
        CharacterPickups* player = CharacterPickups::Instance.Get();
        if (player && player->IsOnMagnetMode()) {
            glm::vec3 character = player->CharacterPosition();
            glm::vec3 position = transform().Position();
            // The coin must be ahead in z as well as in reach. With the character at z 10, a coin
            // 3 ahead and 4 to the side is 5 away and is pulled; one at z 9 is left alone however
            // near.
            if (position.z > character.z && glm::distance(position, character) <= MAGNET_REACH) {
                // Off its stair, the coin no longer follows the stair's swing and is not collected
                // when the stair recycles its children.
                transform().SetParent(nullptr, true);
                break;
            }
        }
        co_await engine::NextFrame();
    }
    // The chase ends only with the coin's collection.
    while (true) {
        // Looked up and aimed anew each frame, so the coin follows a moving character and just
        // waits while there is none.
        if (CharacterPickups* player = CharacterPickups::Instance.Get()) {
            glm::vec3 toCharacter = player->CharacterPosition() - transform().Position();
            float distance = glm::length(toCharacter);
            // NOTE: a coin exactly on the character has no direction to fly in: it stays.
            if (distance > 0.0f && std::isfinite(distance)) {
                // Dividing by the distance leaves a pure direction, so the speed is the same near
                // and far: a 0.02 second frame moves the coin 0.2 units.
                transform().SetPosition(transform().Position() + toCharacter / distance *
                                                                     MAGNET_PULL_SPEED *
                                                                     engine::Time::DeltaTime());
            }
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
