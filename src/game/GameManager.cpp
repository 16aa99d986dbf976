/*
 * Carries one gameplay run through its states, with its tuning checks, music and report. Awake
 * takes the shared handles and Start calls PrepareGame, which resets the score, measures the first
 * stair, dresses the templates and lays the opening path before play can begin. PlayingGame,
 * Revive and GameOver go through SetGameState, which tells listeners of the change, and then start
 * their delayed routines. SetContinueGame leads from a revive back to PlayingGame without
 * preparing again. isRestart outlives the object and lets the next preparation go straight into
 * play.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "common/SingleInstance.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/stairs/DrawnBounds.h"
#include "game/stairs/StairController.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "progress/ScoreManager.h"

namespace game {

void GameManager::Fields(engine::FieldVisitor& v) {
    v("reviveWaitTime", reviveWaitTime, engine::FieldRange{0, 600});
    v("lifesAfterRevived", lifesAfterRevived, engine::FieldRange{1, 3});
    v("firstEmptyStairs", firstEmptyStairs, engine::FieldRange{0, 100});
    v("firstNormalStairs", firstNormalStairs, engine::FieldRange{0, 100});
    v("minObstacleNumber", minObstacleNumber, engine::FieldRange{0, 4});
    v("maxObstacleNumber", maxObstacleNumber, engine::FieldRange{0, 4});
    v("scoreToIncreaseObstacle", scoreToIncreaseObstacle, engine::FieldRange{1, 1e9});
    v("stairFadingTime", stairFadingTime, engine::FieldRange{0, 60});
    v("stairScaleUpFactor", stairScaleUpFactor, engine::FieldRange{0, 100});
    v("textMeshMovingUpSpeed", textMeshMovingUpSpeed, engine::FieldRange{0.001, 1000});
    v("itemMovingSpeed", itemMovingSpeed, engine::FieldRange{0.001, 1000});
    v("waterColorLerpTime", waterColorLerpTime, engine::FieldRange{0.001, 3600});
    v("waterColors", waterColors);
    v("itemData", itemData);
    v("mysteryBoxEventData", mysteryBoxEventData);
    v("movingStairData", movingStairData);
    // The ranges above bound each number alone, so the pair needs its own check: 2 and 2 pass, 3
    // and 2 do not.
    v.Check(minObstacleNumber <= maxObstacleNumber, "maxObstacleNumber",
            "a cap not below minObstacleNumber (" +
                engine::FieldVisitor::Number(minObstacleNumber) + ")",
            engine::FieldVisitor::Number(maxObstacleNumber));
    v.Check(!Entry(PoolKind::Obstacle).templates.empty(), "obstacleTemplates",
            "at least one obstacle template", "none in the scene");
    // The scene builder gives each pool its templates; one left out would only show when a
    // run first needs it.
    for (const PoolKindInfo& info : POOL_KINDS) {
        const PoolEntry& entry = Entry(info.kind);
        v.Check(Template(info.kind) != nullptr, info.pool, "a template from the scene builder",
                "none");
        // A kind with a null burst name has no burst to check, the same test ForEachPool makes.
        if (info.burst) {
            v.Check(entry.burstTemplate.Get() != nullptr, info.burst,
                    "a burst template from the scene builder", "none");
        }
    }
    // With fewer the colour cycle could never find an entry other than the one it just used.
    v.Check(waterColors.size() >= 2, "waterColors", "at least two colours",
            engine::FieldVisitor::Number(static_cast<double>(waterColors.size())));
}

void GameManager::Awake() {
    ClaimInstance(Instance, *this, InstanceRule::ReplaceOlder);
    RunFlow::Instance.Hold(*this);
    GameSpawns::Instance.Hold(*this);
}

void GameManager::OnDestroy() {
    ReleaseInstance(Instance, *this);
    RunFlow::Instance.Release(*this);
    GameSpawns::Instance.Release(*this);
}

void GameManager::Start() {
    engine::Time::SetTargetFrameRate(60);
    PrepareGame();
}

// The hold flag is set ahead of the early return, so it is refreshed even for a repeated state.
// gameState starts as GameOver, which makes a new manager's first Prepare a change that listeners
// hear.
void GameManager::SetGameState(game::GameState value) {
    // A run under way is hurt by a step the player did not see coming: the window coming back
    // then holds and counts down. That includes the second-chance offer, whose few seconds would
    // otherwise run out under the click that brings the window back. The menus go straight on.
    engine::Input::Current().SetHoldOnReturn(value == game::GameState::Playing ||
                                             value == game::GameState::Revive);
    if (value == gameState) {
        return;
    }
    // Stored before raising, so a listener that asks GameState() gets the new value.
    gameState = value;
    GameStateChanged.Raise(value);
}

void GameManager::PrepareGame() {
    SetGameState(game::GameState::Prepare);
    gameState = game::GameState::Prepare;
    VelmoroGames::ScoreManager::Instance->Reset();
    // Measured before ApplySelectedStairLook, so the spacing of the path comes from the first
    // stair as the scene placed it.
    stairSize = DrawnSize(*firstStair);
    // One stair up and one forward, with x unchanged: a first stair at (0, 0, 0) of size (4, 1, 2)
    // puts the next at (0, 1, 2).
    nextStairPos = firstStair->transform().Position() + glm::vec3(0.0f, stairSize.y, stairSize.z);
    // The getters return these copies, so a tuning value changed during a run counts from the next
    // PrepareGame.
    copiedReviveWaitTime = reviveWaitTime;
    copiedStairFadingTime = stairFadingTime;
    isRevived = false;
    obstacleNumber = minObstacleNumber;
    copiedLifesAfterRevived = lifesAfterRevived;
    // Must come before the loops below: new pool elements are copied from the templates, so stairs
    // made earlier would keep the old look.
    ApplySelectedStairLook();
    for (int i = 0; i < firstEmptyStairs; ++i) {
        LayEmptyStair();
    }
    for (int i = 0; i < firstNormalStairs; ++i) {
        CreateNextStair();
    }
    // Last, because Playing may be raised only once the score, the run's values and the opening
    // stairs are in place.
    if (isRestart) {
        PlayingGame();
    }
}

// Serves a fresh run and a revived one alike, so it resets nothing; the score, path and obstacle
// number carry over a revive.
void GameManager::PlayingGame() {
    SetGameState(game::GameState::Playing);
    gameState = game::GameState::Playing;
    StartRoutine(PlayBackgroundMusic(0.5f));
    StartRoutine(IncreaseObstacleNumber());
    StartRoutine(ChangingWaterColor());
}

void GameManager::Revive() {
    SetGameState(game::GameState::Revive);
    gameState = game::GameState::Revive;
    StartRoutine(PauseBackgroundMusic(0.5f));
}

void GameManager::GameOver() {
    SetGameState(game::GameState::GameOver);
    gameState = game::GameState::GameOver;
    // The run's coins and best score go to disk now, not a few seconds later.
    Service<engine::PrefsStore>().SaveAtEndOfFrame();
    StartRoutine(PauseBackgroundMusic(0.5f));
    isRestart = true;
}

void GameManager::SetContinueGame() {
    isRevived = true;
    PlayingGame();
}

void GameManager::LoadScene(std::string sceneName, float delay) {
    StartRoutine(LoadingScene(std::move(sceneName), delay));
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine GameManager::LoadingScene(std::string sceneName, float delay) {
    co_await engine::WaitSeconds{delay};
    gameObject().world().Scenes().LoadScene(sceneName);
}

void GameManager::ApplySelectedStairLook() {
    // The roster clamps a stored index that lies outside it.
    CharacterManager* roster = CharacterManager::Instance.Get();
    CharacterInfo* selected = roster ? roster->SelectedCharacterInfo() : nullptr;
    if (!selected) {
        return;
    }
    if (engine::GameObject* stair = Template(PoolKind::Stair)) {
        SetDrawnLook(*stair, selected->stairMesh, selected->material);
    }
    // The first stair stands in the scene and is not copied from the template, so it is dressed
    // separately.
    SetDrawnLook(*firstStair, selected->stairMesh, selected->material);
    // The fading copy takes the stair's shape but keeps its own see-through material.
    engine::GameObject* fading = Template(PoolKind::FadingStair);
    if (engine::MeshRenderer* copy = fading ? DrawnRenderer(*fading) : nullptr) {
        copy->mesh = selected->stairMesh;
    }
}

// SoundManager is looked up after the wait, since one found before it could be gone by then.
// Without a manager or a background clip nothing plays.
engine::Routine GameManager::PlayBackgroundMusic(float delay) {
    co_await engine::WaitSeconds{delay};
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->background.clip) {
        sound->PlayMusic(sound->background, true);
    }
}

engine::Routine GameManager::PauseBackgroundMusic(float delay) {
    co_await engine::WaitSeconds{delay};
    SoundManager* sound = SoundManager::Instance.Get();
    if (sound && sound->background.clip) {
        sound->StopMusic();
    }
}

void GameManager::StartBackgroundMusic(float delay) {
    StartRoutine(PlayBackgroundMusic(delay));
}

void GameManager::StopBackgroundMusic(float delay) {
    StartRoutine(PauseBackgroundMusic(delay));
}

void GameManager::Report(nlohmann::json& out) const {
    // While a replaced manager still exists, this keeps it from writing its values over those of
    // the current one.
    if (Instance.Get() != this) {
        return;
    }
    out["gameState"] = GameStateName(gameState);
    std::size_t activeStairs = Pool(PoolKind::Stair).InUse();
    // The first stair belongs to no pool, so it is added by hand while active: 12 pooled stairs in
    // use make 13.
    if (firstStair && firstStair->activeInHierarchy()) {
        ++activeStairs;
    }
    out["activeStairs"] = activeStairs;
    nlohmann::json& pools = out["pools"];
    ForEachPool([&pools](const char* name, const ObjectPool& pool) { pools[name] = pool.Size(); });
}

}  // namespace game
