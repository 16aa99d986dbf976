#include "progress/ScoreManager.h"

#include <nlohmann/json.hpp>

#include "common/SingleInstance.h"
#include "engine/platform/PrefsStore.h"

namespace VelmoroGames {

void ScoreManager::Awake() {
    game::ClaimInstance(Instance, *this, game::InstanceRule::KeepFirst);
}

void ScoreManager::Start() {
    if (Instance.Get() == this) {
        Reset();
    }
}

void ScoreManager::OnDestroy() {
    game::ReleaseInstance(Instance, *this);
}

void ScoreManager::Reset() {
    score = 0;
    bestScore = engine::PrefsStore::Get().GetInt(BESTSCORE, 0);
    hasNewBestScore = false;
}

void ScoreManager::AddScore(int amount) {
    score += amount;
    ScoreUpdated.Raise(score);
    if (score > bestScore) {
        UpdateHighScore(score);
        hasNewBestScore = true;
    } else {
        hasNewBestScore = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    if (newHighScore <= bestScore) {
        return;
    }
    bestScore = newHighScore;
    // No explicit save: the store flushes on scene load, going to the background and exit.
    engine::PrefsStore::Get().SetInt(BESTSCORE, newHighScore);
    BestScoreUpdated.Raise(bestScore);
}

void ScoreManager::Report(nlohmann::json& out) const {
    if (Instance.Get() != this) {
        return;
    }
    out["score"] = score;
    out["bestScore"] = bestScore;
}

}  // namespace VelmoroGames
