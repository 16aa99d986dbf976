#pragma once
// The score and coin services built as one scene, and their first frame run.
#include "engine/core/World.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"

namespace testing_support {

struct ScoreAndCoins {
    explicit ScoreAndCoins(engine::World& world, int initialCoins = 0) {
        world.BeginSceneBuild();
        score = &world.CreateObject("ScoreManager").AddComponent<VelmoroGames::ScoreManager>();
        coins = &world.CreateObject("CoinManager").AddComponent<VelmoroGames::CoinManager>();
        coins->initialCoins = initialCoins;
        world.EndSceneBuild();
        world.Step(1.0f / 60.0f);
    }
    VelmoroGames::ScoreManager* score;
    VelmoroGames::CoinManager* coins;
};

}  // namespace testing_support
