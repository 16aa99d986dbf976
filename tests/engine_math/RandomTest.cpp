/*
 * Checks the seeded random source: equal seeds repeat a sequence, integer ranges leave out their
 * upper end, and float ranges may reach both ends. Whole sequences are compared through a helper
 * that starts a new source each time, while the range tests draw many values from one fixed seed,
 * so a failure repeats on every run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Starts a new source on each call, so the result depends only on the seed and the count. Values
// run from 0 to 999; changing these bounds would also change the recorded sequence below.
std::vector<int> Draws(uint32_t seed, int count) {
    Random random(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(random.Range(0, 1000));
    }
    return draws;
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
    EXPECT_EQ(Draws(42, 50), Draws(42, 50));
    // Compares the whole lists, so single values that happen to match do no harm.
    EXPECT_NE(Draws(42, 50), Draws(43, 50));
}

TEST(Random, AnUnseededSourceStartsFromTheFixedDefault) {
    Random unseeded;
    Random seeded(Random::DEFAULT_SEED);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(unseeded.Range(0, 1000), seeded.Range(0, 1000));
    }
}

TEST(Random, SequenceForASeedStaysFixedAcrossBuilds) {
    // Recorded once; a change here means replays and seeded tests change too.
    EXPECT_EQ(Draws(42, 6), (std::vector<int>{542, 67, 876, 414, 26, 335}));
}

TEST(Random, IntegerRangeExcludesItsUpperEnd) {
    Random random(7);
    std::set<int> seen;
    // With five possible values, 5000 draws make it practically certain that each turns up, so the
    // set below can be compared exactly.
    for (int i = 0; i < 5000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, IntegerRangeGivesItsLowerEndWhenEmptyOrReversed) {
    Random random(7);
    // An empty range, a reversed one, and a reversed one whose width does not fit in an int. Each
    // must give its first argument instead of dividing by zero or overflowing.
    for (const auto& [a, b] : {std::pair{5, 5}, std::pair{5, 2}, std::pair{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(random.Range(a, b), a) << a << ", " << b;
    }
    EXPECT_EQ(random.Range(9, 10), 9);
}

// The width here is 2^32 - 1, which fits in 32 unsigned bits but not in an int. A signed
// subtraction would overflow; seeing both signs shows that the whole span is in use.
TEST(Random, IntegerRangeSpanningAllIntsStaysInRange) {
    Random random(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, UnitValueReachesBothEndsExactly) {
    EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // A float holds 24 significant bits, so large integers can round up. 0xFFFFFEFF is 256 below
    // the top and must still stay under 1.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(Random::UnitFromBits(0x00000100u), 0.0f);
    // Neighbouring inputs around the middle must give different results in the right order.
    EXPECT_LT(Random::UnitFromBits(0x7FFFFFFFu), Random::UnitFromBits(0x80000000u));
}

TEST(Random, ValueAndFloatRangeStayWithinTheirEnds) {
    Random random(11);
    struct Case {
        float a;
        float b;
    };
    // Near 1e6 floats are 1/16 apart, so the third range has only 128 steps and rounding could
    // push a value past its end. The last range is reversed, which the float version accepts,
    // unlike the integer one.
    for (const Case c :
         {Case{0.1f, 0.7f}, Case{-3.0f, 3.0f}, Case{1e6f, 1e6f + 8.0f}, Case{2.0f, -2.0f}}) {
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        // Each starts at the opposite end, so that any draw can move it.
        float least = hi;
        float most = lo;
        for (int i = 0; i < 2000; ++i) {
            const float value = random.Range(c.a, c.b);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            least = std::min(least, value);
            most = std::max(most, value);
        }
        // Spread over the range, not stuck near one end.
        EXPECT_LT(least, lo + (hi - lo) * 0.05f);
        // For -3 to 3 this means that the largest draw must pass 2.7 and the smallest must fall
        // below -2.7.
        EXPECT_GT(most, hi - (hi - lo) * 0.05f);
    }
    EXPECT_EQ(random.Range(4.5f, 4.5f), 4.5f);
    for (int i = 0; i < 1000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

}  // namespace
}  // namespace engine
