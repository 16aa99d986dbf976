#pragma once
// GameManager: the controller of one run in the gameplay scene.
//
// It holds the run's state and tells listeners of every change through GameStateChanged,
// prepares the scene at its first frame (PrepareGame: score reset, stair size, stair look, the
// first stairs of the path), starts, revives and ends runs with their background music, lays
// the next stair of the path (CreateNextStair), keeps the object pools (one entry a kind, with
// its burst) and their spawning operations, runs the mystery-box events, and during a run slowly
// blends the water's colour through waterColors.
//
// One per load of the gameplay scene: a newer one destroys the older one's object. Its
// ExecutionOrder puts its first frame after the character's, so that when a run starts at once
// (isRestart) the character has taken its prepare state before Playing is raised.
#include <array>
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>
#include "common/Event.h"
#include "common/GameTags.h"
#include "common/GameTypes.h"
#include "common/GameplayCalls.h"
#include "common/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/GameData.h"
#include "game/PoolKinds.h"

namespace engine {
class Material;
class ParticleSystem;
class Texture;
class Transform;
}  // namespace engine

namespace game {

class StairController;
class ItemController;
class ObstacleController;
class TextMeshController;
class FadingStairController;

// The stairs and the character reach it through RunFlow and GameSpawns (common/GameplayCalls.h),
// which it holds while it holds Instance; GameStateChanged is RunFlow's.
class GameManager : public engine::ComponentT<GameManager>, public RunFlow, public GameSpawns {
public:
    static inline game::InstanceRef<GameManager> Instance{GAME_MANAGER_PLACED_BY};
    // True once any run has ended in this program run; later loads start play at once.
    static inline bool isRestart = false;

    // Scene-set tuning values.
    float reviveWaitTime = 4.0f;
    int lifesAfterRevived = 1;
    int firstEmptyStairs = 5;
    int firstNormalStairs = 10;
    int minObstacleNumber = 1;
    int maxObstacleNumber = 3;  // at most 4: a slot stays free for the bonus-score pickup
    int scoreToIncreaseObstacle = 150;
    float stairFadingTime = 1.0f;
    float stairScaleUpFactor = 3.0f;
    float textMeshMovingUpSpeed = 7.0f;
    float itemMovingSpeed = 7.0f;
    float waterColorLerpTime = 20.0f;
    std::vector<engine::Color> waterColors;  // at least two: each blend picks a new entry
    std::vector<ItemData> itemData;
    std::vector<EventData> mysteryBoxEventData;
    std::vector<MovingStairData> movingStairData;

    // Scene references (set by the scene builder). Templates are inactive objects.
    // The water's own material, made with the scene: colour changes end with the scene.
    std::shared_ptr<engine::Material> waterMaterial;
    engine::Ref<engine::GameObject> firstStair;

    // The pools, one entry a kind (game/PoolKinds.h): the scene builder gives each its
    // templates; an element is in use while its object is active in the hierarchy.
    [[nodiscard]] PoolEntry& Entry(PoolKind kind) { return pools[static_cast<std::size_t>(kind)]; }
    [[nodiscard]] const PoolEntry& Entry(PoolKind kind) const {
        return pools[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] const ObjectPool& Pool(PoolKind kind) const { return Entry(kind).pool; }
    [[nodiscard]] const ObjectPool& Burst(PoolKind kind) const { return Entry(kind).burst; }
    // The kind's first template; none before the scene builder gave it one.
    [[nodiscard]] engine::GameObject* Template(PoolKind kind) const;

    // Every pool once, bursts included, with its report name: `visit(name, pool)`.
    template <class Visit>
    void ForEachPool(Visit&& visit) const {
        for (const PoolKindInfo& info : POOL_KINDS) {
            const PoolEntry& entry = Entry(info.kind);
            visit(info.pool, entry.pool);
            if (info.burst) {
                visit(info.burst, entry.burst);
            }
        }
    }
    // Elements in all the pools together.
    [[nodiscard]] std::size_t PoolElements() const;

    // Run state, read by every part; only GameManager writes it.
    [[nodiscard]] game::GameState GameState() const { return gameState; }
    // Stores and raises GameStateChanged only when the state changes.
    void SetGameState(game::GameState value);
    // Size of the first stair's world bounding box; one stair further is (0, y, z) away.
    [[nodiscard]] glm::vec3 StairSize() const override { return stairSize; }
    [[nodiscard]] float ReviveWaitTime() const { return copiedReviveWaitTime; }
    [[nodiscard]] float StairFadingTime() const override { return copiedStairFadingTime; }
    [[nodiscard]] int LifesAfterRevived() const override { return copiedLifesAfterRevived; }
    [[nodiscard]] bool IsRevived() const override { return isRevived; }
    [[nodiscard]] glm::vec3 NextStairPos() const { return nextStairPos; }
    [[nodiscard]] int ObstacleNumber() const { return obstacleNumber; }
    [[nodiscard]] bool IsHandleMysteryBoxEvent() const { return isHandleMysteryBoxEvent; }

    // Game flow.
    void PrepareGame();
    void PlayingGame();
    void Revive() override;
    void GameOver() override;
    // A rewarded revive: IsRevived is true before listeners hear Playing.
    void SetContinueGame();
    // Replaces the scene by sceneName after delay seconds of game time.
    void LoadScene(std::string sceneName, float delay);
    void StartBackgroundMusic(float delay);
    void StopBackgroundMusic(float delay);
    // The last screenshot of this program run (ShareManager.CreateScreenshot) as a new
    // picture; nothing when there was none or its file cannot be read.
    [[nodiscard]] std::shared_ptr<engine::Texture> LoadedScrenshot() const;

    // Stair path: lays one stair at the far end with its objects and maybe its swing.
    void CreateNextStair() override;

    // The first free element of a kind, else a new inactive copy of one of its templates: its
    // object, or the component T that makes it what it is (StairController, ItemController,
    // ObstacleController, TextMeshController, FadingStairController).
    engine::GameObject& TakeObject(PoolKind kind);
    template <class T>
    T& Take(PoolKind kind);
    // The same from the kind's burst pool.
    engine::ParticleSystem& TakeBurst(PoolKind kind);
    // Placing on a stair: child of parent, active, at localPos in the parent's frame.
    engine::GameObject& PlaceOnStair(PoolKind kind, glm::vec3 localPos, engine::Transform& parent);
    // Placing the kind's burst in the world and playing it; it frees itself once played.
    engine::ParticleSystem& PlayBurst(PoolKind kind, glm::vec3 worldPos);

    // The named operations of the kinds that code takes directly (the others go through the
    // spawns below).
    StairController& GetStairControl() { return Take<StairController>(PoolKind::Stair); }
    ItemController& GetHeartControl() { return Take<ItemController>(PoolKind::Heart); }
    TextMeshController& GetTextMeshControl() {
        return Take<TextMeshController>(PoolKind::TextMesh);
    }
    FadingStairController& GetFadingStairControl() {
        return Take<FadingStairController>(PoolKind::FadingStair);
    }

    // The spawns: placing an element on a stair (an obstacle also turned 45 degrees about its
    // up axis), or in the world.
    void CreateObstacle(glm::vec3 localPos, engine::Transform& parent) override;
    void CreateCoin(glm::vec3 localPos, engine::Transform& parent) override {
        PlaceOnStair(PoolKind::Coin, localPos, parent);
    }
    void CreateBonusScore(glm::vec3 localPos, engine::Transform& parent) override {
        PlaceOnStair(PoolKind::BonusScore, localPos, parent);
    }
    void CreateMysteryBox(glm::vec3 localPos, engine::Transform& parent) override {
        PlaceOnStair(PoolKind::MysteryBox, localPos, parent);
    }
    void CreateHeart(glm::vec3 localPos, engine::Transform& parent) override {
        PlaceOnStair(PoolKind::Heart, localPos, parent);
    }
    void CreateMagnet(glm::vec3 localPos, engine::Transform& parent) override {
        PlaceOnStair(PoolKind::Magnet, localPos, parent);
    }
    void CreateTextMesh(glm::vec3 worldPos, int bonusScore) override;
    void CreateFadingStair(glm::vec3 worldPos) override;
    void CreateCoinExplodeEffect(glm::vec3 worldPos) override {
        PlayBurst(PoolKind::Coin, worldPos);
    }
    void CreateMysteryBoxExplodeEffect(glm::vec3 worldPos) override {
        PlayBurst(PoolKind::MysteryBox, worldPos);
    }
    void CreateBonusScoreExplodeEffect(glm::vec3 worldPos) override {
        PlayBurst(PoolKind::BonusScore, worldPos);
    }
    void CreateHeartExplodeEffect(glm::vec3 worldPos) override {
        PlayBurst(PoolKind::Heart, worldPos);
    }
    void CreateMagnetExplodeEffect(glm::vec3 worldPos) override {
        PlayBurst(PoolKind::Magnet, worldPos);
    }
    void CreateCubeExplodeEffect(glm::vec3 worldPos) override {
        PlayBurst(PoolKind::Obstacle, worldPos);
    }

    // Runs one randomly chosen mystery-box event, unless one is running.
    void HandleMysteryBoxEvents() override;

    [[nodiscard]] int ExecutionOrder() const override { return execution_order::GAME_MANAGER; }
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    enum class EventKind { FixItems, FillCoins, CollectCoins, FillObstacles, DestroyObstacles };
    struct EventTarget {
        engine::Ref<engine::GameObject> object;
        uint32_t activation = 0;  // the object's activation count when it was ordered
    };

    engine::Routine LoadingScene(std::string sceneName, float delay);
    engine::Routine PlayBackgroundMusic(float delay);
    engine::Routine PauseBackgroundMusic(float delay);
    engine::Routine IncreaseObstacleNumber();
    engine::Routine PlayerParticle(engine::Ref<engine::ParticleSystem> par);
    engine::Routine ChangingWaterColor();

    engine::Routine FixingPositionForItem(game::ItemType itemType);
    engine::Routine FillingCoins();
    engine::Routine CollectingAllCoins();
    engine::Routine FillingObstacles();
    engine::Routine DestroyingAllObstacles();
    engine::Routine RunningMysteryBoxEvent(EventKind kind, game::ItemType itemType);
    void StartFixingPositionForItem();
    void CollectEventCandidates(EventKind kind, game::ItemType itemType);
    [[nodiscard]] bool KeepsEventTarget(EventKind kind, const engine::GameObject& target) const;
    void ActOnEventTarget(EventKind kind, engine::GameObject& target, StairPosition slot);

    void LayEmptyStair();
    void ApplySelectedStairLook();
    [[nodiscard]] game::ItemType ChooseItem(int score) const;
    [[nodiscard]] const MovingStairData* FindMovingBand(int score) const;

    game::GameState gameState = game::GameState::GameOver;
    glm::vec3 stairSize{0.0f};
    float copiedReviveWaitTime = 0.0f;
    float copiedStairFadingTime = 0.0f;
    int copiedLifesAfterRevived = 0;
    bool isRevived = false;
    glm::vec3 nextStairPos{0.0f};
    int obstacleNumber = 0;
    bool isHandleMysteryBoxEvent = false;
    // Scratch lists of the running mystery-box event (one runs at a time), kept for their room.
    std::vector<EventTarget> eventCandidates;
    std::vector<EventTarget> eventResult;
    std::array<PoolEntry, POOL_KIND_COUNT> pools;
};

}  // namespace game
