#pragma once
// ScoreManager: the score of the current run and the best score ever reached.
//
// A long-lived service: the first one made keeps the role for the whole program run and
// survives scene loads; a copy brought in by a later scene destroys its own object at once.
// The best score is mirrored under "BESTSCORE" in the preference store; the store's own flush
// (scene load, background, exit) makes the writes durable.
#include <nlohmann/json_fwd.hpp>
#include "common/GameTags.h"
#include "common/SingleInstance.h"

#include "common/Event.h"
#include "engine/core/Component.h"

namespace VelmoroGames {

class ScoreManager : public engine::ComponentT<ScoreManager> {
public:
    static inline game::InstanceRef<ScoreManager> Instance{
        "the Gameplay scene's \"ScoreManager\" object (BuildGameplayScene)"};
    // Raised on every AddScore with the new score.
    static inline game::Event<int> ScoreUpdated;
    // Raised when the best score rises, with the new best.
    static inline game::Event<int> BestScoreUpdated;
    static constexpr const char* BESTSCORE = "BESTSCORE";

    [[nodiscard]] int Score() const { return score; }
    [[nodiscard]] int BestScore() const { return bestScore; }
    // The most recent AddScore left the score above the best it found.
    [[nodiscard]] bool HasNewBestScore() const { return hasNewBestScore; }

    // Score 0, best score reloaded from the store; raises nothing.
    void Reset();
    void AddScore(int amount);
    // Raises and stores the best score when newHighScore is above it.
    void UpdateHighScore(int newHighScore);

    // Services claim their role before the scene controllers wake.
    [[nodiscard]] int ExecutionOrder() const override { return game::execution_order::SERVICES; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Report(nlohmann::json& out) const override;

private:
    int score = 0;
    int bestScore = 0;
    bool hasNewBestScore = false;
};

}  // namespace VelmoroGames
