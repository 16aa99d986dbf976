#pragma once
// PlayerController: the character. Once a run starts it hops on its own from stair to stair,
// one stair up and one stair forward per hop, along a precomputed arc (one arc point per
// frame), tumbling forward half a turn per hop. The user steers it sideways by dragging (or
// with the left and right arrow keys). At the end of each hop a short ray straight down looks
// for the stair under it: found, the stair becomes CurrentStairPos, a fading copy spreads out
// and the next hop begins; not found, the character falls and the run ends.
//
// It also scores each hop (1 point, or nothing when a bonus-score pickup paid the growing bonus
// chain 2, 3, 4, ...), loses a life on each obstacle (three lives; flashing and immune for 2 s
// after a hit), gains hearts up to 3, and runs the magnet and crazy (fastest hop) modes.
//
// One per load of the gameplay scene: a newer one destroys the older one's object.
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "common/Event.h"
#include "common/GameTypes.h"
#include "common/GameplayCalls.h"
#include "common/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

// Its pickups reach it through CharacterPickups (common/GameplayCalls.h), which it holds while it
// holds Instance; it reaches the game flow through RunFlow and GameSpawns.
class PlayerController : public engine::ComponentT<PlayerController>, public CharacterPickups {
public:
    static inline game::InstanceRef<PlayerController> Instance{CHARACTER_PLACED_BY};
    // Raised with the new state whenever the state changes.
    static inline Event<game::PlayerState> PlayerStateChanged;

    // Scene-set tuning values.
    int maxMovingPoints = 32;  // arc points per hop at score 0
    int minMovingPoints = 18;  // fewest arc points per hop
    int scoreToDecreaseMovingPoints = 200;
    int movingPointsDecreaseAmount = 2;
    float bouncingHeight = 6.0f;  // height of the arc's control point above the hop's middle
    float swipeSpeed = 12.0f;     // sideways steering speed, units per second
    float crazyModeTime = 5.0f;
    float flashingDelay = 0.05f;  // half period of the flashing
    float magnetTime = 10.0f;
    engine::Color flashingColor{1, 1, 1, 1};
    engine::Color greyOutColor{0, 0, 0, 1};
    // The character's trail: kept unrotated; its position is remembered at each landing.
    engine::Ref<engine::GameObject> trail;

    [[nodiscard]] game::PlayerState PlayerState() const { return playerState; }
    // World position of the stair last landed on (zero until the first landing).
    [[nodiscard]] glm::vec3 CurrentStairPos() const { return currentStairPos; }
    [[nodiscard]] bool IsOnMagnetMode() const override { return isOnMagnetMode; }
    [[nodiscard]] glm::vec3 CharacterPosition() const override;

    // Crazy mode: the fastest hop for crazyModeTime seconds, unless it is on already.
    void MinimumMovingPoints();
    // Lives = min(lives + amount, 3), shown on the lives display.
    void IncreasePlayerLifes(int amount) override;
    // Magnet mode for magnetTime seconds, unless it is on already.
    void EnableMagnetMode() override;

    // One point of a hop arc: (1-t)^2 C + 2(1-t)t middle + t^2 to, where C is the character's
    // world position now; `from` is not consulted (while an arc is built C is the hop's start).
    [[nodiscard]] glm::vec3 CalculateQuadraticBezierPoint(float t, glm::vec3 from, glm::vec3 middle,
                                                          glm::vec3 to) const;

    // Read-outs for the screens, the report and tests.
    [[nodiscard]] int PlayerLifes() const { return playerLifes; }
    [[nodiscard]] int MovingPoints() const { return movingPoints; }
    [[nodiscard]] int BonusScoreCount() const { return bonusScoreCount; }
    [[nodiscard]] bool IsOnCrazyMode() const { return isOnCrazyMode; }
    [[nodiscard]] bool IsFlashing() const { return isFlashing; }
    // Hops begun and deaths suffered by this character (one scene load, one run).
    [[nodiscard]] int Hops() const { return hops; }
    [[nodiscard]] int Deaths() const { return deaths; }

    void Fields(engine::FieldVisitor& v) override;
    void Refs(engine::RefVisitor& v) override {
        v(trail);
        v(render);
        v(meshRender);
    }
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Report(nlohmann::json& out) const override;

    // Held arrow keys steer at this share of a drag's speed. A finger steers only while it
    // moves, in short strokes whose length the eye sets; a key steers as long as it is held,
    // and a deliberate press lasts 0.3 to 0.5 s: at the full speed that was half the stair and
    // a longer hold carried the character off it. At this share a 0.4 s press moves it about
    // one of the stair's five slots, and a second's hold takes it from the middle to the edge.
    static constexpr float KEY_STEERING_SHARE = 0.4f;

private:
    static constexpr int MAX_LIFES = 3;
    static constexpr float STEERING_THRESHOLD = 0.005f;  // of the screen width, per frame
    static constexpr float STEERING_SMOOTH_TIME = 0.025f;
    static constexpr float LANDING_RAY_LENGTH = 2.0f;
    static constexpr float FALLING_SPEED = 5.0f;
    static constexpr float FALLING_TIME = 3.0f;

    void SetPlayerState(game::PlayerState value);
    void OnGameStateChanged(game::GameState state);
    void PlayerPrepare();
    void PlayerLiving();
    void PlayerDie();
    // The selected character's body onto this character.
    void TakeSelectedBody();
    void Steer();
    [[nodiscard]] bool Land();
    void HitObstacle(engine::GameObject& obstacle);
    void TakeBonusScore();
    void ShowBody(bool shown);
    [[nodiscard]] engine::Color BodyColor() const;
    void SetBodyColor(engine::Color color);

    // This frame's steering request: the primary pointer and the arrow keys.
    struct SteeringInput {
        bool pressed = false;  // went down in this frame
        bool held = false;
        float viewportX = 0.0f;  // 0 at the left edge of the screen, 1 at the right
        int keyDirection = 0;    // -1 left arrow, +1 right arrow, 0 neither or both
    };
    [[nodiscard]] SteeringInput ReadSteeringInput() const;

    engine::Routine MovingForward();
    engine::Routine DecreaseMovingPoints();
    engine::Routine WaitAndDisableCrazyMode(int saved);
    engine::Routine FallingDown();
    engine::Routine ResetBonusScoreCount();
    engine::Routine FlashingPlayer();
    engine::Routine WaitAndDisableMagnetMode();

    game::PlayerState playerState = game::PlayerState::Die;
    glm::vec3 currentStairPos{0.0f};
    bool isOnMagnetMode = false;
    engine::Ref<engine::MeshRenderer> render;
    engine::Ref<engine::MeshRenderer> meshRender;
    glm::vec3 velocity{0.0f};
    glm::vec3 lastPosition{0.0f};
    int playerLifes = MAX_LIFES;
    float firstX = 0.0f;
    // Whether firstX follows the pointer held now (its press was seen while steering).
    bool pointerTracked = false;
    int movingPoints = 0;
    int bonusScoreCount = 1;
    bool isOnCrazyMode = false;
    bool isBonusScore = false;
    bool isFlashing = false;
    // The arc of the hop under way, reused for every hop.
    std::vector<glm::vec3> points;
    engine::RoutineHandle movingForward;
    engine::RoutineHandle decreasingMovingPoints;
    int hops = 0;
    int deaths = 0;
    EventConnection gameStateConnection;
};

}  // namespace game
