/*
 * Runs the character through one run: it follows the game state, hops along arcs, steers sideways,
 * and answers obstacles and bonus pickups. A switch to Playing starts two routines side by side,
 * one hopping from stair to stair and one deriving the arc length from the score. Update adds the
 * sideways steering on top, so the hop owns height and depth while steering owns x. The player
 * state ties these together: most routines watch it to know when to stop, so it has to change
 * before a routine that depends on it is started. Death comes from a missed landing or from the
 * last life lost, and both end in PlayerDie, which asks for a revive or ends the run.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "common/GameTags.h"
#include "common/GameplayCalls.h"
#include "common/SingleInstance.h"
#include "common/UpwardCalls.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Smoothing.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiWorld.h"
#include "game/stairs/ObstacleController.h"
#include "progress/CharacterManager.h"
#include "progress/ScoreManager.h"
#include "share/ShareManager.h"

namespace game {
namespace {

constexpr glm::vec3 DOWN{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};
// The fading copy sits just above the stair it copies, so the two never fight for the pixels.
constexpr float FADING_STAIR_LIFT = 0.01f;

// Takes a pointer to a member so the sound is looked up on whichever manager exists at the time of
// the call; without a manager nothing plays.
void PlayOneShot(Sound SoundManager::*sound) {
    if (SoundManager* manager = SoundManager::Instance.Get()) {
        manager->PlaySound(manager->*sound);
    }
}

// The collider that was hit may sit on a child of the obstacle, so the search starts at its own
// object and climbs parent by parent. Returns null when no ancestor carries the component.
ObstacleController* FindObstacle(engine::GameObject& object) {
    for (engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (auto* obstacle = t->gameObject().GetComponent<ObstacleController>()) {
            return obstacle;
        }
    }
    return nullptr;
}

// The game-over screen shows this picture of the moment the run was lost.
void CaptureLostMoment() {
    if (VelmoroGames::ShareManager* share = VelmoroGames::ShareManager::Instance.Get()) {
        share->CreateScreenshot();
    }
}

void ShowLifes(int lifeCount) {
    if (GameScreens* screens = GameScreens::Current()) {
        screens->UpdateLifesUI(lifeCount);
    }
}

}  // namespace

void PlayerController::Fields(engine::FieldVisitor& v) {
    // Both point counts start at 2, so a hop keeps at least one step between its first and last
    // arc point.
    v("maxMovingPoints", maxMovingPoints, engine::FieldRange{2, 1000});
    v("minMovingPoints", minMovingPoints, engine::FieldRange{2, 1000});
    v("scoreToDecreaseMovingPoints", scoreToDecreaseMovingPoints, engine::FieldRange{0, 1e9});
    v("movingPointsDecreaseAmount", movingPointsDecreaseAmount, engine::FieldRange{0, 1000});
    v("bouncingHeight", bouncingHeight, engine::FieldRange{-100, 100});
    v("swipeSpeed", swipeSpeed, engine::FieldRange{0, 1000});
    v("crazyModeTime", crazyModeTime, engine::FieldRange{0, 600});
    // A flashing cycle has to take some time, or it would never use up its one-second budget.
    v("flashingDelay", flashingDelay, engine::FieldRange{0.001, 10});
    v("magnetTime", magnetTime, engine::FieldRange{0, 600});
    v("flashingColor", flashingColor);
    v("greyOutColor", greyOutColor);
    // The ranges above check each value alone; this one checks the pair, because minMovingPoints
    // is the floor that the score-driven shortening stops at.
    v.Check(minMovingPoints <= maxMovingPoints, "minMovingPoints",
            "at most maxMovingPoints (" + engine::FieldVisitor::Number(maxMovingPoints) + ")",
            engine::FieldVisitor::Number(minMovingPoints));
}

void PlayerController::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::ReplaceOlder);
    CharacterPickups::Instance.Hold(*this);
}

// Subscribed here and disconnected in OnDisable, so a disabled character does not react to game
// state changes.
void PlayerController::OnEnable() {
    gameStateConnection =
        RunFlow::GameStateChanged.Subscribe(*this, [this](GameState s) { OnGameStateChanged(s); });
}

void PlayerController::OnDisable() {
    gameStateConnection.Disconnect();
}

void PlayerController::OnDestroy() {
    ReleaseInstance(Instance, *this);
    CharacterPickups::Instance.Release(*this);
}

void PlayerController::Start() {
    PlayerPrepare();
}

// Setting the present state again raises nothing. The new value is stored before the event goes
// out, so a listener that reads PlayerState() sees the state it was told about.
void PlayerController::SetPlayerState(game::PlayerState value) {
    if (value == playerState) {
        return;
    }
    playerState = value;
    PlayerStateChanged.Raise(value);
}

void PlayerController::OnGameStateChanged(GameState state) {
    if (state == GameState::Playing) {
        PlayerLiving();
    }
}

void PlayerController::PlayerPrepare() {
    SetPlayerState(PlayerState::Prepare);
    TakeSelectedBody();
    playerLifes = MAX_LIFES;
    isOnCrazyMode = false;
    movingPoints = maxMovingPoints;
}

// Serves both the first start and a revive. The state turns Living first, because the hop and
// arc-length routines started below end as soon as they find another state.
void PlayerController::PlayerLiving() {
    SetPlayerState(PlayerState::Living);
    RunFlow& flow = *RunFlow::Instance;
    if (flow.IsRevived()) {
        if (trail) {
            trail->SetActive(true);
        }
        ShowBody(true);
        // Only the height and depth of the last landing are restored; x goes back to 0, the
        // middle, however far to the side the character had been steered.
        transform().SetPosition(glm::vec3(0.0f, lastPosition.y, lastPosition.z));
        playerLifes = flow.LifesAfterRevived();
        ShowLifes(playerLifes);
        // The revived character flashes, which also makes it immune to obstacles for that time.
        StartRoutine(FlashingPlayer());
    }
    // A revive granted within the hop that killed the character would otherwise run two hops
    // on one arc; the revive puts the character back on its stair anyway.
    StopRoutine(movingForward);
    StopRoutine(decreasingMovingPoints);
    // Forgets the old drag, so a pointer still held now sets a new starting point in Steer instead
    // of causing a jump.
    pointerTracked = false;
    movingForward = StartRoutine(MovingForward());
    decreasingMovingPoints = StartRoutine(DecreaseMovingPoints());
    ShowLifes(playerLifes);
}

// The state becomes Die before the game flow is told.
void PlayerController::PlayerDie() {
    SetPlayerState(PlayerState::Die);
    ++deaths;
    // One revive per run, and only with a rewarded video ready to show.
    RunFlow& flow = *RunFlow::Instance;
    RewardedVideos* videos = RewardedVideos::Current();
    if (!flow.IsRevived() && videos && videos->IsRewardedVideoAdReady()) {
        flow.Revive();
    } else {
        flow.GameOver();
    }
}

glm::vec3 PlayerController::CalculateQuadraticBezierPoint(float t, glm::vec3 /*from*/,
                                                          glm::vec3 middle, glm::vec3 to) const {
    // With start height 0, target height 1 and bouncingHeight 6, the middle is at 6.5, and t = 0.5
    // gives 0.5 * 6.5 + 0.25 * 1 = 3.5. That is 3 above the straight line, so the arc rises by
    // half of bouncingHeight.
    glm::vec3 current = transform().Position();
    float u = 1.0f - t;
    return u * u * current + 2.0f * u * t * middle + t * t * to;
}

engine::Routine PlayerController::MovingForward() {
    while (playerState == PlayerState::Living) {
        ++hops;
        // Settles the score one frame into this hop, from the pickups taken since the previous
        // settling.
        StartRoutine(ResetBonusScoreCount());

        points.clear();
        glm::vec3 start = transform().Position();
        glm::vec3 stairSize = RunFlow::Instance->StairSize();
        glm::vec3 target = start + glm::vec3(0.0f, stairSize.y, stairSize.z);
        glm::vec3 middle = (start + target) * 0.5f + glm::vec3(0.0f, bouncingHeight, 0.0f);
        points.push_back(start);
        // The whole arc is built before the first wait, while the character still stands at the
        // start. A later change of movingPoints therefore affects the next hop, not this one.
        for (int j = 1; j <= movingPoints; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(movingPoints);
            points.push_back(CalculateQuadraticBezierPoint(t, start, middle, target));
        }

        // The start point counts too: 32 moving points make 33 arc points, so the hop lasts 33
        // frames at about 5.45 degrees each, 180 in total.
        float tAngle = 180.0f / static_cast<float>(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // x is read afresh each frame and kept, otherwise the arc would undo the steering done
            // since the hop began.
            glm::vec3 position = transform().Position();
            transform().SetPosition(glm::vec3(position.x, points[i].y, points[i].z));
            transform().Rotate(tAngle * RIGHT, true);
            co_await engine::NextFrame();
        }

        if (!Land()) {
            // An obstacle that took the last life in mid-hop has already ended the run; the
            // hidden character's miss must not die a second time.
            if (playerState == PlayerState::Die) {
                co_return;
            }
            PlayOneShot(&SoundManager::fall);
            // The picture is taken before PlayerDie hands over to the game flow. PlayerDie in turn
            // has to precede FallingDown, whose loop runs only in the Die state.
            CaptureLostMoment();
            ShowLifes(0);
            PlayerDie();
            StartRoutine(FallingDown());
            co_return;
        }
    }
}

bool PlayerController::Land() {
    engine::RaycastHit hit;
    // The ray leaves out the character's own object, which it would otherwise start inside or next
    // to.
    if (!engine::Physics::Current().Raycast(transform().Position(), DOWN, LANDING_RAY_LENGTH, hit,
                                            &gameObject())) {
        return false;
    }
    currentStairPos = hit.transform().Position();
    GameSpawns::Instance->CreateFadingStair(currentStairPos +
                                            glm::vec3(0.0f, FADING_STAIR_LIFT, 0.0f));
    // Remembered for a revive, which puts the character back at this height and depth.
    lastPosition = trail ? trail->transform().Position() : transform().Position();
    return true;
}

// Recomputes the arc length every frame from the score. With the default values a score of 450
// gives q = 2 and 32 - 2 * 2 = 28 points; from 1400 on, q is at least 7 and the floor of 18 holds.
engine::Routine PlayerController::DecreaseMovingPoints() {
    bool firstFrame = true;
    while (true) {
        // While crazy mode is on, the score must not overwrite the minimum set by
        // MinimumMovingPoints. The very first pass is exempt, so movingPoints is worked out at
        // least once per start.
        if (!firstFrame && isOnCrazyMode) {
            co_await engine::NextFrame();
            continue;
        }
        firstFrame = false;
        if (playerState != PlayerState::Living) {
            co_return;
        }
        int score = VelmoroGames::ScoreManager::Instance->Score();
        // A step of 0 means the hop does not speed up with the score, and avoids dividing by zero.
        int q = scoreToDecreaseMovingPoints == 0 ? 0 : score / scoreToDecreaseMovingPoints;
        int pointsForScore =
            q >= 1 ? maxMovingPoints - movingPointsDecreaseAmount * q : maxMovingPoints;
        movingPoints = std::max(pointsForScore, minMovingPoints);
        co_await engine::NextFrame();
    }
}

// A call while the mode is on is ignored, so it neither extends the time nor saves the already
// lowered value as the one to restore.
void PlayerController::MinimumMovingPoints() {
    if (isOnCrazyMode) {
        return;
    }
    int saved = movingPoints;
    movingPoints = minMovingPoints;
    isOnCrazyMode = true;
    StartRoutine(WaitAndDisableCrazyMode(saved));
}

engine::Routine PlayerController::WaitAndDisableCrazyMode(int saved) {
    float t = 0.0f;
    while (t < crazyModeTime) {
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
        // Death ends the mode early, so it does not carry on through the fall.
        if (playerState == PlayerState::Die) {
            break;
        }
    }
    isOnCrazyMode = false;
    // The saved length may be out of date by now; DecreaseMovingPoints replaces it from the
    // current score on its next pass.
    movingPoints = saved;
}

// Moves at 5 units per second for about 3 seconds, roughly 15 units, and stops sooner if a revive
// changes the state.
engine::Routine PlayerController::FallingDown() {
    float time = FALLING_TIME;
    while (playerState == PlayerState::Die) {
        transform().Translate(glm::vec3(0.0f, -FALLING_SPEED, 0.0f) * engine::Time::DeltaTime());
        co_await engine::NextFrame();
        time -= engine::Time::DeltaTime();
        if (time <= 0.0f) {
            co_return;
        }
    }
}

void PlayerController::Update() {
    if (playerState != PlayerState::Living) {
        return;
    }
    Steer();
    if (trail) {
        // This is the identity rotation, set again each frame because the hop keeps turning the
        // character.
        trail->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Turns pointer movement into a direction of -1, 0 or 1; the length of the stroke does not change
// the speed. A drag takes precedence, and the arrow keys count only in a frame without one.
void PlayerController::Steer() {
    SteeringInput input = ReadSteeringInput();
    float direction = 0.0f;
    if (input.pressed || (input.held && !pointerTracked)) {
        // A pointer already held when the run began (the tap that started it) starts its drag
        // here rather than from wherever the last drag ended.
        firstX = input.viewportX;
        pointerTracked = input.held;
    } else if (input.held) {
        float a = input.viewportX;
        // NOTE: the movement since the previous frame, signed: a pointer dragged across the
        // screen edge still moves by its full distance.
        if (std::fabs(a - firstX) >= STEERING_THRESHOLD) {
            direction = a > firstX ? 1.0f : -1.0f;
        }
        firstX = a;
    } else {
        pointerTracked = false;
    }
    float speed = swipeSpeed;
    if (direction == 0.0f) {
        direction = static_cast<float>(input.keyDirection);
        speed = swipeSpeed * KEY_STEERING_SHARE;
    }
    if (direction == 0.0f) {
        // Without a request the position is left alone, so the character does not coast on after a
        // stroke.
        return;
    }
    float dt = engine::Time::DeltaTime();
    glm::vec3 position = transform().Position();
    // The target lies one frame's travel away, 0.2 units at speed 12 and 60 frames per second. It
    // differs from the position in x alone, which leaves the hop's arc untouched.
    glm::vec3 target = position + direction * RIGHT * speed * dt;
    transform().SetPosition(
        engine::SmoothDamp(position, target, velocity, STEERING_SMOOTH_TIME, dt));
}

PlayerController::SteeringInput PlayerController::ReadSteeringInput() const {
    SteeringInput input;
    bool left = engine::Input::GetKey(engine::Key::Left);
    bool right = engine::Input::GetKey(engine::Key::Right);
    input.keyDirection = (right ? 1 : 0) - (left ? 1 : 0);
    // A press that began on a widget (a button, a panel) works that widget and never steers.
    engine::World& world = gameObject().world();
    if (world.Service<engine::UiWorld>().PressBeganOverWidget(world)) {
        // The arrow keys are already filled in and keep working; the pointer reads as not held,
        // which makes Steer drop its tracking.
        return input;
    }
    input.pressed = engine::Input::GetPointerDown();
    input.held = engine::Input::GetPointer();
    glm::vec3 pointer(engine::Input::PointerPosition(), 0.0f);
    if (const engine::Camera* camera = engine::Camera::Main()) {
        input.viewportX = camera->ScreenToViewportPoint(pointer).x;
    } else {
        // Without a main camera the share of the screen width stands in, and a width of 0 yields 0
        // instead of a division by zero.
        float width = static_cast<float>(engine::RenderWorld::Of(*this).ScreenSize().x);
        input.viewportX = width > 0.0f ? pointer.x / width : 0.0f;
    }
    return input;
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (playerState != PlayerState::Living) {
        return;
    }
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag(tags::FINISH)) {
        // Flashing shields against obstacles only; bonus pickups still count during it.
        if (!isFlashing) {
            HitObstacle(object);
        }
    } else if (object.CompareTag(tags::BONUS_SCORE)) {
        TakeBonusScore();
    }
}

void PlayerController::HitObstacle(engine::GameObject& obstacle) {
    PlayOneShot(&SoundManager::obstacle);
    playerLifes -= 1;
    ShowLifes(playerLifes);
    if (ObstacleController* controller = FindObstacle(obstacle)) {
        controller->Explode();
    }
    // Lives drop by one per hit, so the last one lands exactly on 0. With lives left the run goes
    // on, and the flashing gives a spell of immunity.
    if (playerLifes != 0) {
        StartRoutine(FlashingPlayer());
        return;
    }
    // Taken before the body and trail are hidden, so that they are still visible at the lost
    // moment.
    CaptureLostMoment();
    if (trail) {
        trail->SetActive(false);
    }
    ShowBody(false);
    PlayerDie();
}

// The count is raised before it is paid and starts at 1, so the first pickup of a chain pays 2 and
// the next 3. The flag tells ResetBonusScoreCount to skip the ordinary point.
void PlayerController::TakeBonusScore() {
    isBonusScore = true;
    bonusScoreCount += 1;
    VelmoroGames::ScoreManager::Instance->AddScore(bonusScoreCount);
    GameSpawns::Instance->CreateTextMesh(transform().Position(), bonusScoreCount);
}

// Pickups in two successive hops pay 2 and 3; a hop without one then pays 1 and puts the count
// back to 1, so the next pickup pays 2 again. The flag is cleared either way, ready for the coming
// hop.
engine::Routine PlayerController::ResetBonusScoreCount() {
    co_await engine::NextFrame();
    if (!isBonusScore) {
        PlayOneShot(&SoundManager::scored);
        bonusScoreCount = 1;
        VelmoroGames::ScoreManager::Instance->AddScore(1);
    }
    isBonusScore = false;
}

engine::Routine PlayerController::FlashingPlayer() {
    isFlashing = true;
    engine::Color saved = BodyColor();
    // Each cycle takes flashingDelay off the budget but lasts twice that long. At 0.05 this makes
    // about 20 cycles of 0.1 s, so a budget of 1 gives about 2 seconds.
    float budget = 1.0f;
    while (playerState != PlayerState::Die) {
        budget -= flashingDelay;
        SetBodyColor(flashingColor);
        co_await engine::WaitSeconds(flashingDelay);
        SetBodyColor(greyOutColor);
        co_await engine::WaitSeconds(flashingDelay);
        if (!(budget > 0.0f)) {
            break;
        }
    }
    // Reached both when the budget runs out and when death breaks off the flashing, so the body's
    // own colour returns in either case.
    SetBodyColor(saved);
    isFlashing = false;
}

// Copies just the mesh and material of the selected character. If there is no roster, selection or
// renderer, the character keeps the body it has.
void PlayerController::TakeSelectedBody() {
    meshRender = gameObject().GetComponent<engine::MeshRenderer>();
    render = meshRender;
    CharacterManager* roster = CharacterManager::Instance.Get();
    // The roster clamps a stored index that lies outside it.
    engine::GameObject* selected = roster ? roster->SelectedCharacter() : nullptr;
    const engine::MeshRenderer* body =
        selected ? selected->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!meshRender || !body) {
        return;
    }
    meshRender->mesh = body->mesh;
    meshRender->material = body->material;
}

// Switches the renderer alone, so the object stays active and a hop under way runs to its end
// unseen.
void PlayerController::ShowBody(bool shown) {
    if (meshRender) {
        meshRender->SetEnabled(shown);
    }
}

engine::Color PlayerController::BodyColor() const {
    // The material instance is used so that flashing colours this character; without a renderer,
    // white stands in.
    return render ? render->GetMaterialInstance().color : engine::Color{1, 1, 1, 1};
}

void PlayerController::SetBodyColor(engine::Color color) {
    if (render) {
        render->GetMaterialInstance().color = color;
    }
}

glm::vec3 PlayerController::CharacterPosition() const {
    return transform().Position();
}

void PlayerController::IncreasePlayerLifes(int amount) {
    playerLifes = std::min(playerLifes + amount, MAX_LIFES);
    ShowLifes(playerLifes);
}

// A second magnet during the mode has no effect: the time is not extended and the screen's
// countdown is not restarted.
void PlayerController::EnableMagnetMode() {
    if (isOnMagnetMode) {
        return;
    }
    StartRoutine(WaitAndDisableMagnetMode());
    if (GameScreens* screens = GameScreens::Current()) {
        screens->HandleMagnetTime(magnetTime);
    }
}

engine::Routine PlayerController::WaitAndDisableMagnetMode() {
    isOnMagnetMode = true;
    co_await engine::WaitSeconds(magnetTime);
    isOnMagnetMode = false;
}

void PlayerController::Report(nlohmann::json& out) const {
    out["hops"] = hops;
    out["lives"] = playerLifes;
    out["deaths"] = deaths;
    // True in the Prepare state as well, before the first hop.
    out["alive"] = playerState != PlayerState::Die;
}

}  // namespace game
