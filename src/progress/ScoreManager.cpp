#include "progress/ScoreManager.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "common/SingleInstance.h"
#include "engine/platform/PrefsStore.h"
#include "progress/StoredCount.h"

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
    bestScore = game::ReadStoredCount(Service<engine::PrefsStore>(), BESTSCORE, 0, "best score");
    hasNewBestScore = false;
}

void ScoreManager::AddScore(int amount) {
    // Scores stop at INT_MAX rather than wrapping into a negative best score.
    if (__builtin_add_overflow(score, amount, &score)) {
        // The builtin has already written the wrapped sum into score, so it is replaced here; a
        // sum below INT_MIN becomes 0.
        score = amount > 0 ? INT_MAX : 0;
    }
    // Raised before the comparison, so a listener called from here still reads the previous best
    // score and flag.
    ScoreUpdated.Raise(score);
    if (score > bestScore) {
        UpdateHighScore(score);
        hasNewBestScore = true;
    } else {
        // With a best of 50, reaching 60 sets the flag; a following AddScore(0) clears it, since
        // 60 no longer exceeds the best.
        hasNewBestScore = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    if (newHighScore <= bestScore) {
        return;
    }
    bestScore = newHighScore;
    // No explicit save: the store flushes on scene load, going to the background and exit.
    Service<engine::PrefsStore>().SetInt(BESTSCORE, newHighScore);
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
