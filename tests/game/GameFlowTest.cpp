// The run's state machine in the real gameplay scene: what listeners hear on a first load and
// after a game over, the start-up order, revives, repeated calls and delayed scene loads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/PrefsStore.h"
#include "game/GameplaySceneFixture.h"
#include "player/PlayerController.h"

namespace {

using game::GameManager;
using game::GameState;
using testing_support::GameplayScene;

// Every state heard, with the frame in which it was heard.
struct StateLog {
    StateLog() {
        connection = GameManager::GameStateChanged.Subscribe([this](GameState state) {
            heard.push_back(state);
            frames.push_back(engine::Time::FrameCount());
        });
    }
    std::vector<GameState> heard;
    std::vector<uint64_t> frames;
    game::EventConnection connection;
};

TEST(GameFlow, FirstLoadRaisesPrepareOnceAndWaits) {
    GameplayScene scene;
    StateLog log;
    scene.Start();
    scene.world.Step(30);
    EXPECT_EQ(log.heard, std::vector<GameState>{GameState::Prepare});
    EXPECT_EQ(scene.Manager().GameState(), GameState::Prepare);
    EXPECT_FALSE(GameManager::isRestart);
}

TEST(GameFlow, LoadAfterGameOverRaisesPrepareThenPlayingInTheFirstFrame) {
    GameplayScene scene;
    GameManager::isRestart = true;
    StateLog log;
    scene.Start();
    ASSERT_EQ(log.heard, (std::vector<GameState>{GameState::Prepare, GameState::Playing}));
    EXPECT_EQ(log.frames[0], log.frames[1]);
    EXPECT_EQ(scene.Manager().GameState(), GameState::Playing);
    // The character prepared itself before Playing was raised, so it now lives and hops.
    EXPECT_EQ(game::PlayerController::Instance->PlayerState(), game::PlayerState::Living);
}

TEST(GameFlow, PrepareCopiesTheRunValues) {
    GameplayScene scene;
    scene.Load();
    GameManager& manager = scene.Manager();
    manager.reviveWaitTime = 6.0f;
    manager.stairFadingTime = 0.5f;
    manager.lifesAfterRevived = 2;
    manager.minObstacleNumber = 2;
    manager.maxObstacleNumber = 3;
    scene.world.Step();
    EXPECT_FLOAT_EQ(manager.ReviveWaitTime(), 6.0f);
    EXPECT_FLOAT_EQ(manager.StairFadingTime(), 0.5f);
    EXPECT_EQ(manager.LifesAfterRevived(), 2);
    EXPECT_EQ(manager.ObstacleNumber(), 2);
    EXPECT_FALSE(manager.IsRevived());
    EXPECT_EQ(manager.StairSize(), game::art::STAIR_FOOTPRINT);
}

TEST(GameFlow, ReviveThenContinueHasIsRevivedSetWhenPlayingIsHeard) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.PlayingGame();
    StateLog log;
    bool revivedWhenPlaying = false;
    auto probe = GameManager::GameStateChanged.Subscribe([&](GameState state) {
        if (state == GameState::Playing) {
            revivedWhenPlaying = GameManager::Instance->IsRevived();
        }
    });
    manager.Revive();
    EXPECT_FALSE(GameManager::isRestart);
    manager.SetContinueGame();
    EXPECT_EQ(log.heard, (std::vector<GameState>{GameState::Revive, GameState::Playing}));
    EXPECT_TRUE(revivedWhenPlaying);
    EXPECT_TRUE(manager.IsRevived());
}

TEST(GameFlow, RepeatedGameOverRaisesNothingMoreAndKeepsIsRestart) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.PlayingGame();
    StateLog log;
    manager.GameOver();
    manager.GameOver();
    EXPECT_EQ(log.heard, std::vector<GameState>{GameState::GameOver});
    EXPECT_TRUE(GameManager::isRestart);
}

TEST(GameFlow, LoadSceneReplacesTheSceneAfterItsDelay) {
    GameplayScene scene;
    scene.Start();
    GameManager* first = &scene.Manager();
    first->LoadScene("Gameplay", 0.5f);
    scene.world.Step(29);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    scene.world.Step(2);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_NE(GameManager::Instance.Get(), first);
    EXPECT_FALSE(scene.world->Scenes().LoadFailed()) << scene.world->Scenes().LastError();
}

// The obstacle cap follows the score while playing; cases are (min, max, score, cap).
struct CapCase {
    int minObstacles;
    int maxObstacles;
    int score;
    int cap;
};

TEST(GameFlow, ObstacleCapGrowsWithTheScore) {
    const CapCase cases[] = {
        {1, 3, 0, 1},   {1, 3, 149, 1},  {1, 3, 150, 2}, {1, 3, 299, 2},
        {1, 3, 300, 3}, {1, 3, 5000, 3}, {2, 3, 0, 2},   {2, 3, 150, 3},
    };
    for (const CapCase& c : cases) {
        GameplayScene scene;
        scene.Load();
        scene.Manager().minObstacleNumber = c.minObstacles;
        scene.Manager().maxObstacleNumber = c.maxObstacles;
        scene.world.Step();
        scene.Score().AddScore(c.score);
        // The first pass of the cap routine runs inside PlayingGame, before any hop scores.
        scene.Manager().PlayingGame();
        EXPECT_EQ(scene.Manager().ObstacleNumber(), c.cap)
            << "min " << c.minObstacles << ", max " << c.maxObstacles << ", score " << c.score;
    }
}

TEST(GameFlow, ObstacleCapKeepsItsValueOutsidePlay) {
    GameplayScene scene;
    scene.Start();
    scene.Manager().PlayingGame();
    scene.Score().AddScore(300);
    scene.world.Step();
    ASSERT_EQ(scene.Manager().ObstacleNumber(), 3);
    scene.Manager().GameOver();
    scene.Score().Reset();
    scene.world.Step(3);
    EXPECT_EQ(scene.Manager().ObstacleNumber(), 3);
}

TEST(GameFlow, BestScoreAndCoinsSurviveARestartOfTheProgram) {
    testing_support::TempFolder folder;
    {
        GameplayScene scene;
        engine::PrefsStore::Open(folder.Path());
        scene.Start();
        scene.Score().AddScore(37);
        VelmoroGames::CoinManager::Instance->AddCoins(9);
        // What the program does as it ends.
        ASSERT_TRUE(engine::PrefsStore::Get().FlushIfDirty());
    }
    GameplayScene scene;
    engine::PrefsStore::Open(folder.Path());
    scene.Start();
    EXPECT_EQ(scene.Score().Score(), 0);
    EXPECT_EQ(scene.Score().BestScore(), 37);
    EXPECT_EQ(VelmoroGames::CoinManager::Instance->Coins(), 9);
}

}  // namespace
