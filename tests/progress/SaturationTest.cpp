// Balances and scores at the edges of an int: they stop at the top instead of wrapping into a
// negative number that would then be saved, and a stored value out of range loads as 0.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PrefsStore.h"
#include "progress/CoinManager.h"
#include "progress/ScoreManager.h"
#include "support/ScoreAndCoins.h"
#include "support/TestWorld.h"

namespace {

using testing_support::ScoreAndCoins;
using testing_support::TestWorld;
using VelmoroGames::CoinManager;
using VelmoroGames::ScoreManager;

TEST(Saturation, CoinBalancesStayBetweenZeroAndTheTop) {
    struct Case {
        int stored;
        int add;
        int remove;
        int balance;
    };
    const Case cases[] = {
        {INT_MAX - 1, 5, 0, INT_MAX}, {INT_MAX, INT_MAX, 0, INT_MAX},
        {INT_MAX, 1, 1, INT_MAX - 1}, {10, 0, 25, 0},
        {10, 0, INT_MAX, 0},          {10, 0, INT_MIN, INT_MAX},
        {10, INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TestWorld world;
        testing_support::CurrentPrefs().SetInt(CoinManager::PPK_COINS, c.stored);
        ScoreAndCoins s(*world);
        s.coins->AddCoins(c.add);
        s.coins->RemoveCoins(c.remove);
        EXPECT_EQ(s.coins->Coins(), c.balance);
        EXPECT_EQ(testing_support::CurrentPrefs().GetInt(CoinManager::PPK_COINS), c.balance);
    }
}

TEST(Saturation, ScoresStopAtTheTopAndTheBestScoreStaysThere) {
    TestWorld world;
    ScoreAndCoins s(*world);
    s.score->AddScore(INT_MAX - 2);
    s.score->AddScore(10);
    EXPECT_EQ(s.score->Score(), INT_MAX);
    EXPECT_EQ(s.score->BestScore(), INT_MAX);
    s.score->AddScore(1);
    EXPECT_EQ(s.score->Score(), INT_MAX);
    EXPECT_EQ(testing_support::CurrentPrefs().GetInt(ScoreManager::BESTSCORE), INT_MAX);
}

TEST(Saturation, ANegativeStoredValueLoadsAsZeroWithOneWarning) {
    struct Case {
        const char* key;
        const char* named;
    };
    for (const Case c : {Case{CoinManager::PPK_COINS, "coin balance -2147483648"},
                         Case{ScoreManager::BESTSCORE, "best score -2147483648"}}) {
        SCOPED_TRACE(c.key);
        TestWorld world;
        testing_support::CurrentPrefs().SetInt(c.key, INT_MIN);
        engine::LogCapture log;
        ScoreAndCoins s(*world);
        EXPECT_EQ(s.coins->Coins(), 0);
        EXPECT_EQ(s.score->BestScore(), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].message.find(c.named), std::string::npos)
            << log.Lines()[0].message;
        // Corrected in the store too, so the next start has nothing to warn about.
        EXPECT_EQ(testing_support::CurrentPrefs().GetInt(c.key, -1), 0);
    }
}

}  // namespace
