#pragma once
// The calls that go up inside the gameplay. The stairs and their pickups (game/stairs) are below
// the character (game/player), which is below the game flow (game): a stair asks the flow for
// the next stair and for its pickups, a pickup asks the character to start its magnet mode, the
// character asks the flow for the stair size and ends the run. They reach GameManager and
// PlayerController through these small interfaces, which those implement and hold exactly
// while they hold their own Instance.
//
//   RunFlow::Instance->CreateNextStair();
//   if (CharacterPickups* character = CharacterPickups::Instance.Get()) { ... }
//
// As with an InstanceRef, reading Instance through -> or * while nobody holds it stops the game
// at once, naming the implementer and what places it; Get() asks first.
#include <glm/vec3.hpp>

#include "common/Event.h"
#include "common/GameTypes.h"
#include "common/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// The class-wide handle of an interface implemented above; `implementer` and `placedBy` name
// what a stop for a missing holder reports.
template <class Interface>
class UpwardInstance {
public:
    UpwardInstance(const char* implementer, const char* placedBy)
        : implementer(implementer), placedBy(placedBy) {}
    UpwardInstance(const UpwardInstance&) = delete;
    UpwardInstance& operator=(const UpwardInstance&) = delete;

    template <class Holder>
    void Hold(Holder& holder) {
        component = &holder;
        target = &holder;
    }
    // Only the current holder lets go.
    void Release(const engine::Component& holder) {
        if (component.Get() == &holder) {
            component = nullptr;
            target = nullptr;
        }
    }

    [[nodiscard]] Interface* Get() const { return component.Get() ? target : nullptr; }
    Interface* operator->() const {
        Interface* held = Get();
        if (!held) {
            MissingInstance(implementer, placedBy);
        }
        return held;
    }
    Interface& operator*() const { return *operator->(); }

private:
    engine::Ref<engine::Component> component;
    Interface* target = nullptr;
    const char* implementer;
    const char* placedBy;
};

inline constexpr const char* GAME_MANAGER_PLACED_BY =
    "the Gameplay scene's \"GameManager\" object (BuildGameManager)";
inline constexpr const char* CHARACTER_PLACED_BY =
    "the Gameplay scene's character (BuildCharacter)";

// The run (GameManager): its state, its revive, the stair path and the mystery-box events.
class RunFlow {
public:
    static inline UpwardInstance<RunFlow> Instance{"GameManager", GAME_MANAGER_PLACED_BY};
    // Raised with the new state on every change of state.
    static inline Event<GameState> GameStateChanged;

    [[nodiscard]] virtual glm::vec3 StairSize() const = 0;
    [[nodiscard]] virtual float StairFadingTime() const = 0;
    [[nodiscard]] virtual int LifesAfterRevived() const = 0;
    [[nodiscard]] virtual bool IsRevived() const = 0;
    virtual void Revive() = 0;
    virtual void GameOver() = 0;
    virtual void CreateNextStair() = 0;
    virtual void HandleMysteryBoxEvents() = 0;

protected:
    ~RunFlow() = default;
};

// The spawning operations of the run's pools (GameManager): placing on a stair (`parent`, at
// `localPos` in its frame) or in the world.
class GameSpawns {
public:
    static inline UpwardInstance<GameSpawns> Instance{"GameManager", GAME_MANAGER_PLACED_BY};

    virtual void CreateObstacle(glm::vec3 localPos, engine::Transform& parent) = 0;
    virtual void CreateCoin(glm::vec3 localPos, engine::Transform& parent) = 0;
    virtual void CreateBonusScore(glm::vec3 localPos, engine::Transform& parent) = 0;
    virtual void CreateMysteryBox(glm::vec3 localPos, engine::Transform& parent) = 0;
    virtual void CreateHeart(glm::vec3 localPos, engine::Transform& parent) = 0;
    virtual void CreateMagnet(glm::vec3 localPos, engine::Transform& parent) = 0;
    virtual void CreateTextMesh(glm::vec3 worldPos, int bonusScore) = 0;
    virtual void CreateFadingStair(glm::vec3 worldPos) = 0;
    virtual void CreateCoinExplodeEffect(glm::vec3 worldPos) = 0;
    virtual void CreateMysteryBoxExplodeEffect(glm::vec3 worldPos) = 0;
    virtual void CreateBonusScoreExplodeEffect(glm::vec3 worldPos) = 0;
    virtual void CreateHeartExplodeEffect(glm::vec3 worldPos) = 0;
    virtual void CreateMagnetExplodeEffect(glm::vec3 worldPos) = 0;
    virtual void CreateCubeExplodeEffect(glm::vec3 worldPos) = 0;

protected:
    ~GameSpawns() = default;
};

// The character (PlayerController), as its pickups see it.
class CharacterPickups {
public:
    static inline UpwardInstance<CharacterPickups> Instance{"PlayerController",
                                                            CHARACTER_PLACED_BY};

    [[nodiscard]] virtual glm::vec3 CharacterPosition() const = 0;
    [[nodiscard]] virtual bool IsOnMagnetMode() const = 0;
    virtual void EnableMagnetMode() = 0;
    virtual void IncreasePlayerLifes(int amount) = 0;

protected:
    ~CharacterPickups() = default;
};

}  // namespace game
