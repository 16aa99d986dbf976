// The score and coin services: stored keys, best-score rules, single instances, and progress
// that survives a restart of the program.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"
#include "support/ScoreAndCoins.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ScoreAndCoins;
using testing_support::TempFolder;
using testing_support::TestWorld;
using VelmoroGames::CoinManager;
using VelmoroGames::ScoreManager;

// Runs the score and coin services in a fresh world for each case. Stored values are written to
// the preferences before ScoreAndCoins is built, because the cases expect them to be loaded by
// then. Results are read in three places: the getters, the values that the static events deliver
// and the integers left in the store. The restart case builds two worlds over one folder, so the
// second can start only from what the first flushed.
TEST(ScoreManager, AFreshStoreStartsAtZeroWithTheInitialCoins) {
    TestWorld world;
    ScoreAndCoins s(*world, 25);
    EXPECT_EQ(s.score->Score(), 0);
    EXPECT_EQ(s.score->BestScore(), 0);
    EXPECT_EQ(s.coins->Coins(), 25);
    // The initial 25 coins show in Coins() without being written. The key stays absent until a
    // change of balance stores it.
    EXPECT_FALSE(testing_support::CurrentPrefs().HasKey(CoinManager::PPK_COINS));
}

TEST(CoinManager, AStoredZeroIsUsedAsZero) {
    TestWorld world;
    // A stored 0 differs from a missing key: the initial 25 applies only when the key is absent,
    // so a player who spent everything does not get it again.
    testing_support::CurrentPrefs().SetInt("VELMORO_COINS", 0);
    ScoreAndCoins s(*world, 25);
    EXPECT_EQ(s.coins->Coins(), 0);
}

TEST(ScoreManager, ReachingTheBestIsNotANewBest) {
    TestWorld world;
    testing_support::CurrentPrefs().SetInt("BESTSCORE", 10);
    ScoreAndCoins s(*world);
    std::vector<int> bests;
    // The subscription is declared after the vector, so it is destroyed before the vector its
    // handler captures by reference.
    auto c = ScoreManager::BestScoreUpdated.Subscribe([&](int b) { bests.push_back(b); });
    // 0 + 10 only equals the stored best of 10, and the comparison is strict.
    s.score->AddScore(10);
    EXPECT_FALSE(s.score->HasNewBestScore());
    EXPECT_TRUE(bests.empty());
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("BESTSCORE"), 10);
}

TEST(ScoreManager, AScoreThatOnlyEqualsTheBestStoresNothing) {
    TestWorld world;
    ScoreAndCoins s(*world);
    s.score->AddScore(0);
    EXPECT_FALSE(s.score->HasNewBestScore());
    EXPECT_FALSE(testing_support::CurrentPrefs().HasKey(ScoreManager::BESTSCORE));
    s.score->AddScore(1);
    EXPECT_TRUE(s.score->HasNewBestScore());
    // The default of -1 tells a missing key apart from any score that could have been stored.
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt(ScoreManager::BESTSCORE, -1), 1);
}

TEST(ScoreManager, PassingTheBestRaisesAndStoresItOnEveryFurtherPoint) {
    TestWorld world;
    testing_support::CurrentPrefs().SetInt("BESTSCORE", 10);
    ScoreAndCoins s(*world);
    std::vector<int> scores;
    std::vector<int> bests;
    auto c1 = ScoreManager::ScoreUpdated.Subscribe([&](int v) { scores.push_back(v); });
    auto c2 = ScoreManager::BestScoreUpdated.Subscribe([&](int b) {
        // Stored before the listeners hear it.
        EXPECT_EQ(testing_support::CurrentPrefs().GetInt("BESTSCORE"), b);
        bests.push_back(b);
    });
    // With a best of 10, the first 9 raises only the score event. 9 + 2 = 11 passes the best, and
    // 12 and 15 each raise it again, so four scores are heard but three bests.
    s.score->AddScore(9);
    s.score->AddScore(2);
    s.score->AddScore(1);
    s.score->AddScore(3);
    EXPECT_EQ(scores, (std::vector<int>{9, 11, 12, 15}));
    EXPECT_EQ(bests, (std::vector<int>{11, 12, 15}));
    EXPECT_TRUE(s.score->HasNewBestScore());
    EXPECT_EQ(s.score->BestScore(), 15);
    // Reset clears the running score and the new-best flag but keeps the best of 15.
    s.score->Reset();
    EXPECT_EQ(s.score->Score(), 0);
    EXPECT_EQ(s.score->BestScore(), 15);
    EXPECT_FALSE(s.score->HasNewBestScore());
}

TEST(ScoreManager, UpdateHighScoreNotAboveTheBestChangesNothing) {
    TestWorld world;
    testing_support::CurrentPrefs().SetInt("BESTSCORE", 10);
    ScoreAndCoins s(*world);
    int raised = 0;
    auto c = ScoreManager::BestScoreUpdated.Subscribe([&](int) { ++raised; });
    s.score->UpdateHighScore(10);
    s.score->UpdateHighScore(3);
    EXPECT_EQ(s.score->BestScore(), 10);
    EXPECT_EQ(raised, 0);
}

TEST(CoinManager, AddAndRemoveStoreTheBalanceAndRaiseIt) {
    TestWorld world;
    ScoreAndCoins s(*world, 5);
    std::vector<int> heard;
    auto c = CoinManager::CoinsUpdated.Subscribe([&](int v) { heard.push_back(v); });
    s.coins->AddCoins(3);
    // 5 + 3 = 8, then 8 - 8 = 0. An emptied balance is stored as 0, not left out of the store.
    s.coins->RemoveCoins(8);
    EXPECT_EQ(heard, (std::vector<int>{8, 0}));
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt("VELMORO_COINS", -1), 0);
}

TEST(ScoreManager, ASecondCopyIsDestroyedAtOnceAndTheFirstKeepsItsValues) {
    TestWorld world;
    ScoreAndCoins first(*world);
    first.score->AddScore(7);
    first.coins->AddCoins(4);
    world->BeginSceneBuild();
    engine::GameObject& newcomer = world->CreateObject("ScoreManager");
    newcomer.AddComponent<ScoreManager>();
    engine::GameObject& newcomerCoins = world->CreateObject("CoinManager");
    newcomerCoins.AddComponent<CoinManager>();
    // The references are taken while both newcomers still exist. They are empty right after
    // EndSceneBuild, so the duplicates go before the next step.
    engine::Ref<engine::GameObject> a(newcomer);
    engine::Ref<engine::GameObject> b(newcomerCoins);
    world->EndSceneBuild();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // One more step shows that removing the duplicates leaves Instance pointing at the first pair.
    world.Step();
    EXPECT_EQ(ScoreManager::Instance.Get(), first.score);
    EXPECT_EQ(first.score->Score(), 7);
    EXPECT_EQ(CoinManager::Instance.Get(), first.coins);
    EXPECT_EQ(first.coins->Coins(), 4);
}

TEST(ScoreManager, BestScoreAndCoinsSurviveARestartOfTheProgram) {
    TempFolder folder;
    {
        engine::World world;
        engine::PrefsStore& store =
            world.Install<engine::PrefsStore>(engine::PrefsStore::Open(folder.Path()));
        ScoreAndCoins s(world, 10);
        s.score->AddScore(42);
        // 10 initial coins + 6 = 16. The second run is also given 10 but must ignore it, because a
        // balance is stored by then.
        s.coins->AddCoins(6);
        // What the program does as it ends.
        ASSERT_TRUE(store.FlushIfDirty());
    }
    engine::World world;
    world.Install<engine::PrefsStore>(engine::PrefsStore::Open(folder.Path()));
    ScoreAndCoins s(world, 10);
    EXPECT_EQ(s.score->Score(), 0);
    EXPECT_EQ(s.score->BestScore(), 42);
    EXPECT_EQ(s.coins->Coins(), 16);
}

}  // namespace
