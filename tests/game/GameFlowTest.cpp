// The run's state machine in the real gameplay scene: what listeners hear on a first load and
// after a game over, the start-up order, revives, repeated calls and delayed scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerController.h"
#include "game/stairs/DrawnBounds.h"
#include "progress/CharacterInfo.h"
#include "progress/CharacterManager.h"
#include "support/GameplaySceneFixture.h"

namespace {

using game::GameManager;
using game::GameState;
using testing_support::GameplayScene;

// Every state heard, with the frame in which it was heard.
struct StateLog {
    // The handler captures this, so a log must not be copied or moved while it is subscribed. It
    // hears only what is raised after its construction, which is why tests create it just before
    // the calls they want recorded.
    StateLog() {
        connection = GameManager::GameStateChanged.Subscribe([this](GameState state) {
            heard.push_back(state);
            frames.push_back(engine::Time::FrameCount());
        });
    }
    std::vector<GameState> heard;
    std::vector<uint64_t> frames;
    // Declared last and so destroyed first, while the vectors the handler writes to still exist.
    game::EventConnection connection;
};

TEST(GameFlow, FirstLoadRaisesPrepareOnceAndWaits) {
    GameplayScene scene;
    // Subscribed before Start, because Prepare is raised during it.
    StateLog log;
    scene.Start();
    // Half a second without input shows that nothing but a call to PlayingGame moves a first load
    // out of Prepare.
    scene.world.Step(30);
    EXPECT_EQ(log.heard, std::vector<GameState>{GameState::Prepare});
    EXPECT_EQ(scene.Manager().GameState(), GameState::Prepare);
    EXPECT_FALSE(GameManager::isRestart);
}

TEST(GameFlow, LoadAfterGameOverRaisesPrepareThenPlayingInTheFirstFrame) {
    GameplayScene scene;
    // The flag is static and outlives a scene. Setting it before Start stands for a game over in
    // the scene before, and makes the new manager go on to Playing by itself.
    GameManager::isRestart = true;
    StateLog log;
    scene.Start();
    ASSERT_EQ(log.heard, (std::vector<GameState>{GameState::Prepare, GameState::Playing}));
    // Equal frame numbers show that no frame passes between the two states, so the start screen is
    // never shown on a restart.
    EXPECT_EQ(log.frames[0], log.frames[1]);
    EXPECT_EQ(scene.Manager().GameState(), GameState::Playing);
    // The character prepared itself before Playing was raised, so it now lives and hops.
    EXPECT_EQ(game::PlayerController::Instance->PlayerState(), game::PlayerState::Living);
}

// The stairs and the character reach the flow and the character through their upward handles,
// held by the scene's own GameManager and PlayerController and let go with the scene.
TEST(GameFlow, TheScenesManagerAndCharacterHoldTheUpwardCallsUntilTheSceneGoes) {
    GameplayScene scene;
    scene.Start();
    EXPECT_EQ(game::RunFlow::Instance.Get(), &scene.Manager());
    EXPECT_EQ(game::GameSpawns::Instance.Get(), &scene.Manager());
    // The pickup handle and the controller's own Instance must lead to the same object, or pickups
    // would act on another character.
    EXPECT_EQ(game::CharacterPickups::Instance.Get(), game::PlayerController::Instance.Get());
    EXPECT_EQ(game::CharacterPickups::Instance->CharacterPosition(),
              game::PlayerController::Instance->transform().Position());

    std::string error;
    // LoadNow swaps the scene inside the call, so the handles can be checked without a step. They
    // must read null at once, since whatever calls through them would otherwise reach destroyed
    // objects.
    ASSERT_TRUE(scene.world->Scenes().LoadNow("Character", error)) << error;
    EXPECT_EQ(game::RunFlow::Instance.Get(), nullptr);
    EXPECT_EQ(game::GameSpawns::Instance.Get(), nullptr);
    EXPECT_EQ(game::CharacterPickups::Instance.Get(), nullptr);
}

TEST(GameFlow, PrepareCopiesTheRunValues) {
    GameplayScene scene;
    // Load without a frame leaves Prepare still to come, so the public fields can be changed
    // before they are copied.
    scene.Load();
    GameManager& manager = scene.Manager();
    manager.reviveWaitTime = 6.0f;
    manager.stairFadingTime = 0.5f;
    manager.lifesAfterRevived = 2;
    manager.minObstacleNumber = 2;
    manager.maxObstacleNumber = 3;
    // This frame runs Prepare, which copies the fields into the values that the accessors return.
    scene.world.Step();
    EXPECT_FLOAT_EQ(manager.ReviveWaitTime(), 6.0f);
    EXPECT_FLOAT_EQ(manager.StairFadingTime(), 0.5f);
    EXPECT_EQ(manager.LifesAfterRevived(), 2);
    // A run starts at the minimum, here 2, and not at the maximum of 3.
    EXPECT_EQ(manager.ObstacleNumber(), 2);
    EXPECT_FALSE(manager.IsRevived());
    EXPECT_EQ(manager.StairSize(), game::art::STAIR_FOOTPRINT);
}

TEST(GameFlow, ReviveThenContinueHasIsRevivedSetWhenPlayingIsHeard) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.PlayingGame();
    // Created after PlayingGame, so the first Playing is not in the log and the expected list
    // starts with Revive.
    StateLog log;
    bool revivedWhenPlaying = false;
    // The flag is sampled inside the event. Reading it after SetContinueGame would not show
    // whether it was set before or after listeners were told.
    auto probe = GameManager::GameStateChanged.Subscribe([&](GameState state) {
        if (state == GameState::Playing) {
            revivedWhenPlaying = GameManager::Instance->IsRevived();
        }
    });
    manager.Revive();
    // A revive continues the same run, so it must not mark the next load as a restart the way a
    // game over does.
    EXPECT_FALSE(GameManager::isRestart);
    manager.SetContinueGame();
    EXPECT_EQ(log.heard, (std::vector<GameState>{GameState::Revive, GameState::Playing}));
    EXPECT_TRUE(revivedWhenPlaying);
    EXPECT_TRUE(manager.IsRevived());
}

// The hold is on from PlayingGame through the revive offer and the continued run, and off on the
// start screen and after the game over. Each transition is checked by itself because the revive
// leaves Playing without ending the run.
TEST(GameFlow, ARunUnderWayAsksTheWindowToHoldWhenItComesBack) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    const engine::Input& input = scene.world->Service<engine::Input>();
    EXPECT_FALSE(input.HoldOnReturn()) << "the start screen";
    manager.PlayingGame();
    EXPECT_TRUE(input.HoldOnReturn());
    manager.Revive();
    EXPECT_TRUE(input.HoldOnReturn()) << "the revive offer's seconds are the player's";
    manager.SetContinueGame();
    EXPECT_TRUE(input.HoldOnReturn());
    manager.GameOver();
    EXPECT_FALSE(input.HoldOnReturn());
}

TEST(GameFlow, RepeatedGameOverRaisesNothingMoreAndKeepsIsRestart) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.PlayingGame();
    StateLog log;
    manager.GameOver();
    // The second call finds the state already GameOver and must return without raising it, or
    // listeners would handle one death twice.
    manager.GameOver();
    EXPECT_EQ(log.heard, std::vector<GameState>{GameState::GameOver});
    EXPECT_TRUE(GameManager::isRestart);
}

TEST(GameFlow, AGameOverPutsTheRunsProgressOnDiskAtTheEndOfItsFrame) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.PlayingGame();
    scene.Score().AddScore(42);
    const std::string path = testing_support::CurrentPrefs().FilePath();
    // The score change has only marked the store as dirty. Without this check the clean state
    // below could mean that there was nothing to write.
    ASSERT_TRUE(testing_support::CurrentPrefs().IsDirty());
    manager.GameOver();
    // The write happens at the end of the frame, so one step is needed between the game over and
    // the file.
    scene.world.Step();
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty());
    // What a crash right now would leave: the file as written.
    const std::string folder = path.substr(0, path.rfind('/'));
    EXPECT_GE(scene.Score().BestScore(), 42);
    // A second store opened on the same folder reads the file itself, so values that exist only in
    // the first store's memory would not be found.
    EXPECT_EQ(engine::PrefsStore::Open(folder)->GetInt("BESTSCORE"), scene.Score().BestScore());
}

game::PlayingState Music() {
    return game::SoundManager::Instance->MusicState();
}

// The music acts 0.5 s (30 frames) after each change of state: it starts after Playing and
// stops (not pauses) after Revive and GameOver.
TEST(GameFlow, MusicFollowsTheStatesHalfASecondLate) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.PlayingGame();
    // The delay ends around frame 30. Looking after 29 and 31 frames brackets it, so the result
    // does not depend on which side of frame 30 the sound starts.
    scene.world.Step(29);
    EXPECT_EQ(Music(), game::PlayingState::Stopped);
    scene.world.Step(2);
    EXPECT_EQ(Music(), game::PlayingState::Playing);

    // The music must still play 29 frames into the revive offer, since the stop waits for the same
    // half second as the start.
    manager.Revive();
    scene.world.Step(29);
    EXPECT_EQ(Music(), game::PlayingState::Playing);
    scene.world.Step(2);
    EXPECT_EQ(Music(), game::PlayingState::Stopped);

    manager.SetContinueGame();
    scene.world.Step(31);
    EXPECT_EQ(Music(), game::PlayingState::Playing);
    manager.GameOver();
    scene.world.Step(31);
    EXPECT_EQ(Music(), game::PlayingState::Stopped);
}

TEST(GameFlow, ADeathWithinHalfASecondOfPlayLeavesTheMusicStopped) {
    GameplayScene scene;
    scene.Start();
    scene.Manager().PlayingGame();
    // Counted from PlayingGame, the death comes at frame 10, the start acts near frame 30 and the
    // stop near frame 40. The checks below fall at frames 35 and 45.
    scene.world.Step(10);
    scene.Manager().GameOver();
    // The start acts first, then the stop: neither is cancelled by the other.
    scene.world.Step(25);
    EXPECT_EQ(Music(), game::PlayingState::Playing);
    scene.world.Step(10);
    EXPECT_EQ(Music(), game::PlayingState::Stopped);
}

TEST(GameFlow, WithoutABackgroundSoundTheMusicRoutinesDoNothing) {
    GameplayScene scene;
    scene.Start();
    // Both ways to the music are tried without a clip: the one that follows the change to Playing
    // and the direct call with no delay. Forty frames outlast the half second of the first.
    game::SoundManager::Instance->background.clip = nullptr;
    scene.Manager().PlayingGame();
    scene.Manager().StartBackgroundMusic(0.0f);
    scene.world.Step(40);
    EXPECT_EQ(Music(), game::PlayingState::Stopped);
}

TEST(GameFlow, StartAndStopBackgroundMusicActAfterTheirDelay) {
    GameplayScene scene;
    scene.Start();
    GameManager& manager = scene.Manager();
    manager.StartBackgroundMusic(1.0f);
    // One second is 60 frames, and the checks after 59 and 61 frames bracket it.
    scene.world.Step(59);
    EXPECT_EQ(Music(), game::PlayingState::Stopped);
    scene.world.Step(2);
    EXPECT_EQ(Music(), game::PlayingState::Playing);
    manager.StopBackgroundMusic(0.0f);
    // A delay of zero has taken effect by the end of the next frame.
    scene.world.Step();
    EXPECT_EQ(Music(), game::PlayingState::Stopped);
}

// Every stair of the run, the first one and copies made later, wears the selected look.
TEST(GameFlow, StairsWearTheSelectedCharactersLook) {
    GameplayScene scene;
    // Selected before Start, because the first stair and the stairs of the opening path are
    // dressed as the run is prepared.
    game::CharacterManager::SetSelectedIndex(2);
    scene.Start();
    const game::CharacterManager& roster = *game::CharacterManager::Instance;
    const auto& selected = *roster.characters[2]->GetComponent<game::CharacterInfo>();
    const auto& first = *roster.characters[0]->GetComponent<game::CharacterInfo>();
    // If both characters had the same stair mesh, stairs left in the first look would pass
    // unnoticed.
    ASSERT_NE(selected.stairMesh, first.stairMesh);

    GameManager& manager = scene.Manager();
    // One copy more than the path holds, made after the start.
    scene.SpareStair();
    // The opening path takes 15 stairs from the pool, so the spare forces a sixteenth copy. That
    // copy is made after the others were dressed and has to get its look in another way.
    ASSERT_EQ(manager.Pool(game::PoolKind::Stair).Size(), 16u);
    // The first stair belongs to the scene and not to the pool, so it is added by hand.
    std::vector<const engine::GameObject*> stairs{&scene.Find("FirstStair")};
    for (const auto& stair : manager.Pool(game::PoolKind::Stair).Items()) {
        stairs.push_back(stair.Get());
    }
    for (const engine::GameObject* stair : stairs) {
        const engine::MeshRenderer* look = game::DrawnRenderer(*stair);
        EXPECT_EQ(look->mesh, selected.stairMesh) << stair->name;
        EXPECT_EQ(look->material, selected.material) << stair->name;
    }
}

// The code's own defaults: a scene that sets nothing gets these.
TEST(GameFlow, ConstructionDefaults) {
    // No frame is stepped, so Prepare has not copied anything: the public fields hold their
    // defaults while the matching accessors are still zero. For example reviveWaitTime is 4 but
    // ReviveWaitTime() is 0.
    testing_support::TestWorld world;
    engine::GameObject& object = world->CreateObject("Manager");
    const GameManager& m = object.AddComponent<GameManager>();
    EXPECT_FLOAT_EQ(m.reviveWaitTime, 4.0f);
    EXPECT_EQ(m.lifesAfterRevived, 1);
    EXPECT_EQ(m.firstEmptyStairs, 5);
    EXPECT_EQ(m.firstNormalStairs, 10);
    EXPECT_EQ(m.minObstacleNumber, 1);
    EXPECT_EQ(m.maxObstacleNumber, 3);
    EXPECT_EQ(m.scoreToIncreaseObstacle, 150);
    EXPECT_FLOAT_EQ(m.stairFadingTime, 1.0f);
    EXPECT_FLOAT_EQ(m.stairScaleUpFactor, 3.0f);
    EXPECT_FLOAT_EQ(m.textMeshMovingUpSpeed, 7.0f);
    EXPECT_FLOAT_EQ(m.itemMovingSpeed, 7.0f);
    EXPECT_FLOAT_EQ(m.waterColorLerpTime, 20.0f);
    // A new manager counts as GameOver until Prepare is raised, so it is in no running state
    // before its first frame.
    EXPECT_EQ(m.GameState(), GameState::GameOver);
    EXPECT_EQ(m.StairSize(), glm::vec3(0.0f));
    EXPECT_EQ(m.ReviveWaitTime(), 0.0f);
    EXPECT_EQ(m.StairFadingTime(), 0.0f);
    EXPECT_EQ(m.LifesAfterRevived(), 0);
    EXPECT_FALSE(m.IsRevived());
    EXPECT_EQ(m.NextStairPos(), glm::vec3(0.0f));
    EXPECT_EQ(m.ObstacleNumber(), 0);
    EXPECT_FALSE(m.IsHandleMysteryBoxEvent());
    EXPECT_EQ(world->CreateObject("Coins").AddComponent<VelmoroGames::CoinManager>().initialCoins,
              0);
}

// A restart reloads the scene: the services stay, the new manager clears the score, keeps the
// best, and plays at once.
TEST(GameFlow, ARestartKeepsTheServicesAndClearsOnlyTheScore) {
    GameplayScene scene;
    scene.Start();
    // Both pointers are used after the reload, which is valid only because these services outlive
    // the scene.
    VelmoroGames::ScoreManager* score = &scene.Score();
    VelmoroGames::CoinManager* coins = VelmoroGames::CoinManager::Instance.Get();
    // Scored without hopping, so that no hop of the old run adds to it before the reload.
    score->AddScore(12);
    coins->AddCoins(3);
    scene.Manager().GameOver();
    // After the reload this pointer is good only for comparing addresses, as its manager is gone
    // with the old scene.
    GameManager* old = &scene.Manager();
    StateLog log;
    old->LoadScene("Gameplay", 0.0f);
    // These frames cover the load and the new manager's first frame, where it raises both states
    // because GameOver left isRestart set.
    scene.world.Step(3);
    ASSERT_TRUE(GameManager::Instance);
    ASSERT_NE(GameManager::Instance.Get(), old);
    EXPECT_EQ(log.heard, (std::vector<GameState>{GameState::Prepare, GameState::Playing}));
    EXPECT_EQ(VelmoroGames::ScoreManager::Instance.Get(), score);
    EXPECT_EQ(VelmoroGames::CoinManager::Instance.Get(), coins);
    // At most the first hop of the new run has scored.
    EXPECT_LE(score->Score(), 1);
    // The best score came from the old run's 12 points and must survive the clearing of the
    // current score.
    EXPECT_EQ(score->BestScore(), 12);
    EXPECT_EQ(coins->Coins(), 3);
}

TEST(GameFlow, LoadSceneReplacesTheSceneAfterItsDelay) {
    GameplayScene scene;
    scene.Start();
    GameManager* first = &scene.Manager();
    first->LoadScene("Gameplay", 0.5f);
    // The half-second delay is 30 frames: after 29 the old manager is still there, after 31 a new
    // one has taken its place.
    scene.world.Step(29);
    EXPECT_EQ(GameManager::Instance.Get(), first);
    scene.world.Step(2);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_NE(GameManager::Instance.Get(), first);
    // Checked as well, so that a load that went wrong is reported with its own error text.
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
    // The cap is the minimum plus one for each full 150 points, held at the maximum. With (1, 3),
    // 299 points give 1 + 1 = 2 and 300 give 1 + 2 = 3, while 5000 would give 34 and is held at 3.
    // With (2, 3), 150 points already reach the maximum.
    const CapCase cases[] = {
        {1, 3, 0, 1},   {1, 3, 149, 1},  {1, 3, 150, 2}, {1, 3, 299, 2},
        {1, 3, 300, 3}, {1, 3, 5000, 3}, {2, 3, 0, 2},   {2, 3, 150, 3},
    };
    for (const CapCase& c : cases) {
        GameplayScene scene;
        // Only loaded, so that the minimum and maximum are in place before the first frame
        // prepares the run from them.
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
    // PlayingGame made its pass of the routine before the points were added, so another frame is
    // needed for the cap to see them.
    scene.world.Step();
    ASSERT_EQ(scene.Manager().ObstacleNumber(), 3);
    scene.Manager().GameOver();
    // With the score back at zero a routine that was still running would drop the cap to its
    // minimum. Keeping 3 shows that it acts only during play.
    scene.Score().Reset();
    scene.world.Step(3);
    EXPECT_EQ(scene.Manager().ObstacleNumber(), 3);
}

TEST(GameFlow, BestScoreAndCoinsSurviveARestartOfTheProgram) {
    // Declared before both scenes, so the folder exists until the last of them is gone.
    testing_support::TempFolder folder;
    {
        // The inner block destroys the first scene completely before the second is built, so only
        // the file can carry values over.
        GameplayScene scene;
        // Installed before Start, so the score and coin managers of this scene work with the store
        // in the shared folder.
        scene.world->Install<engine::PrefsStore>(engine::PrefsStore::Open(folder.Path()));
        scene.Start();
        scene.Score().AddScore(37);
        VelmoroGames::CoinManager::Instance->AddCoins(9);
        // What the program does as it ends.
        ASSERT_TRUE(testing_support::CurrentPrefs().FlushIfDirty());
    }
    GameplayScene scene;
    scene.world->Install<engine::PrefsStore>(engine::PrefsStore::Open(folder.Path()));
    scene.Start();
    // Only the best score and the coins are kept; the score of the ended run starts again from
    // zero.
    EXPECT_EQ(scene.Score().Score(), 0);
    EXPECT_EQ(scene.Score().BestScore(), 37);
    EXPECT_EQ(VelmoroGames::CoinManager::Instance->Coins(), 9);
}

}  // namespace

namespace {

TEST(SceneLoad, ANameThatDoesNotExistIsReportedAndTheCurrentSceneStays) {
    testing_support::GameplayScene scene;
    scene.Start();
    game::GameManager* manager = game::GameManager::Instance.Get();
    // The request only records the name. The load is tried in the next step, and its failure must
    // leave the manager of the current scene untouched.
    scene.world->Scenes().LoadScene("NoSuchScene");
    scene.world.Step();
    EXPECT_TRUE(scene.world->Scenes().LoadFailed());
    EXPECT_NE(scene.world->Scenes().LastError().find("NoSuchScene"), std::string::npos);
    EXPECT_EQ(game::GameManager::Instance.Get(), manager);
    // The failure flag lasts for one frame, so code that wants to react has to read it in the
    // frame of the attempt.
    scene.world.Step();
    EXPECT_FALSE(scene.world->Scenes().LoadFailed()) << "reported once, in its frame";
    EXPECT_EQ(scene.world->Scenes().ActiveSceneName(), "Gameplay");
}

}  // namespace
