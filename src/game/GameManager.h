#pragma once
// GameManager: the controller of one run in the gameplay scene.
//
// It holds the run's state and tells listeners of every change through GameStateChanged,
// prepares the scene at its first frame (PrepareGame: score reset, stair size, stair look, the
// first stairs of the path), starts, revives and ends runs with their background music, lays
// the next stair of the path (CreateNextStair), keeps the fifteen object pools with their
// spawning operations, runs the mystery-box events, and during a run slowly blends the water's
// colour through waterColors.
//
// One per load of the gameplay scene: a newer one destroys the older one's object. Its
// ExecutionOrder puts its first frame after the character's, so that when a run starts at once
// (isRestart) the character has taken its prepare state before Playing is raised.
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>
#include "common/GameTags.h"
#include "common/SingleInstance.h"

#include "common/Event.h"
#include "common/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/GameData.h"
#include "game/ObjectPool.h"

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

class GameManager : public engine::ComponentT<GameManager> {
public:
    static inline game::InstanceRef<GameManager> Instance{
        "the Gameplay scene's \"GameManager\" object (BuildGameManager)"};
    // Raised with the new state on every change of state.
    static inline Event<game::GameState> GameStateChanged;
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
    engine::Ref<engine::GameObject> stairTemplate;
    engine::Ref<engine::GameObject> fadingStairTemplate;
    engine::Ref<engine::GameObject> coinTemplate;
    engine::Ref<engine::GameObject> mysteryBoxTemplate;
    engine::Ref<engine::GameObject> bonusScoreTemplate;
    engine::Ref<engine::GameObject> heartTemplate;
    engine::Ref<engine::GameObject> magnetTemplate;
    engine::Ref<engine::GameObject> textMeshTemplate;
    std::vector<engine::Ref<engine::GameObject>> obstacleTemplates;
    engine::Ref<engine::GameObject> coinExplodeTemplate;
    engine::Ref<engine::GameObject> mysteryBoxExplodeTemplate;
    engine::Ref<engine::GameObject> bonusScoreExplodeTemplate;
    engine::Ref<engine::GameObject> heartExplodeTemplate;
    engine::Ref<engine::GameObject> magnetExplodeTemplate;
    engine::Ref<engine::GameObject> cubeExplodeTemplate;

    // The fifteen pools; an element is in use while its object is active in the hierarchy.
    ObjectPool<StairController> listStairControl;
    ObjectPool<ObstacleController> listObstacleControl;
    ObjectPool<ItemController> listCoinControl;
    ObjectPool<ItemController> listBonusScoreControl;
    ObjectPool<ItemController> listHeartControl;
    ObjectPool<ItemController> listMagnetControl;
    ObjectPool<ItemController> listMysteryBoxControl;
    ObjectPool<TextMeshController> textMeshControl;
    ObjectPool<FadingStairController> listFadingStairControl;
    ObjectPool<engine::ParticleSystem> listCoinExplode;
    ObjectPool<engine::ParticleSystem> listMysteryBoxExplode;
    ObjectPool<engine::ParticleSystem> listBonusScoreExplode;
    ObjectPool<engine::ParticleSystem> listHeartExplode;
    ObjectPool<engine::ParticleSystem> listMagnetExplode;
    ObjectPool<engine::ParticleSystem> listCubeExplode;

    // Every pool above once, with its report name: `visit(name, pool)`. The report, the
    // benchmark and the tests walk this list rather than naming the pools again.
    template <class Visit>
    void ForEachPool(Visit&& visit) const {
        visit("listStairControl", listStairControl);
        visit("listObstacleControl", listObstacleControl);
        visit("listCoinControl", listCoinControl);
        visit("listBonusScoreControl", listBonusScoreControl);
        visit("listHeartControl", listHeartControl);
        visit("listMagnetControl", listMagnetControl);
        visit("listMysteryBoxControl", listMysteryBoxControl);
        visit("textMeshControl", textMeshControl);
        visit("listFadingStairControl", listFadingStairControl);
        visit("listCoinExplode", listCoinExplode);
        visit("listMysteryBoxExplode", listMysteryBoxExplode);
        visit("listBonusScoreExplode", listBonusScoreExplode);
        visit("listHeartExplode", listHeartExplode);
        visit("listMagnetExplode", listMagnetExplode);
        visit("listCubeExplode", listCubeExplode);
    }

    // Run state, read by every part; only GameManager writes it.
    [[nodiscard]] game::GameState GameState() const { return gameState; }
    // Stores and raises GameStateChanged only when the state changes.
    void SetGameState(game::GameState value);
    // Size of the first stair's world bounding box; one stair further is (0, y, z) away.
    [[nodiscard]] glm::vec3 StairSize() const { return stairSize; }
    [[nodiscard]] float ReviveWaitTime() const { return copiedReviveWaitTime; }
    [[nodiscard]] float StairFadingTime() const { return copiedStairFadingTime; }
    [[nodiscard]] int LifesAfterRevived() const { return copiedLifesAfterRevived; }
    [[nodiscard]] bool IsRevived() const { return isRevived; }
    [[nodiscard]] glm::vec3 NextStairPos() const { return nextStairPos; }
    [[nodiscard]] int ObstacleNumber() const { return obstacleNumber; }
    [[nodiscard]] bool IsHandleMysteryBoxEvent() const { return isHandleMysteryBoxEvent; }

    // Game flow.
    void PrepareGame();
    void PlayingGame();
    void Revive();
    void GameOver();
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
    void CreateNextStair();

    // Pool getters: the first free element, or a new inactive copy of the template.
    StairController& GetStairControl();
    ObstacleController& GetObstacleControl();
    ItemController& GetCoinControl();
    ItemController& GetBonusScoreControl();
    ItemController& GetHeartControl();
    ItemController& GetMagnetControl();
    ItemController& GetMysteryBoxControl();
    TextMeshController& GetTextMeshControl();
    FadingStairController& GetFadingStairControl();
    engine::ParticleSystem& GetCoinExplode();
    engine::ParticleSystem& GetMysteryExplode();
    engine::ParticleSystem& GetBonusScoreExplode();
    engine::ParticleSystem& GetHeartExplode();
    engine::ParticleSystem& GetMagnetExplode();
    engine::ParticleSystem& GetCubeExplode();

    // Placing on a stair: child of parent, active, at localPos in the parent's frame.
    void CreateObstacle(glm::vec3 localPos, engine::Transform& parent);
    void CreateCoin(glm::vec3 localPos, engine::Transform& parent);
    void CreateBonusScore(glm::vec3 localPos, engine::Transform& parent);
    void CreateMysteryBox(glm::vec3 localPos, engine::Transform& parent);
    void CreateHeart(glm::vec3 localPos, engine::Transform& parent);
    void CreateMagnet(glm::vec3 localPos, engine::Transform& parent);
    // Placing in the world.
    void CreateTextMesh(glm::vec3 worldPos, int bonusScore);
    void CreateFadingStair(glm::vec3 worldPos);
    void CreateCoinExplodeEffect(glm::vec3 worldPos);
    void CreateMysteryBoxExplodeEffect(glm::vec3 worldPos);
    void CreateBonusScoreExplodeEffect(glm::vec3 worldPos);
    void CreateHeartExplodeEffect(glm::vec3 worldPos);
    void CreateMagnetExplodeEffect(glm::vec3 worldPos);
    void CreateCubeExplodeEffect(glm::vec3 worldPos);

    // Runs one randomly chosen mystery-box event, unless one is running.
    void HandleMysteryBoxEvents();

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
    void PlaceOnStair(engine::GameObject& object, glm::vec3 localPos, engine::Transform& parent);
    void PlayBurst(engine::ParticleSystem& par, glm::vec3 worldPos);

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
};

}  // namespace game
