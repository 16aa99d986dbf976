// The daily reward: its stored form, the count-down around the boundary, the reward draw,
// unreadable stored texts and the single instance.
#include "progress/DailyRewardManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PrefsStore.h"
#include "support/CountingAllocator.h"
#include "support/TestWorld.h"

namespace {

using engine::Clock;
using engine::TICKS_PER_DAY;
using engine::TICKS_PER_SECOND;
using testing_support::TestWorld;
using VelmoroGames::DailyRewardManager;

constexpr const char* KEY = "VELMOROGAMES_DAILY_REWARD_TIME";
constexpr int64_t HOUR = 3600 * TICKS_PER_SECOND;

int64_t Civil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return engine::TicksFromCivil({year, month, day, hour, minute, second});
}

// A fake clock at a local instant with the given offset, cleared at the end of the test.
class FakeClock {
public:
    FakeClock(int64_t localTicks, int32_t offsetSeconds) { Set(localTicks, offsetSeconds); }
    ~FakeClock() { Clock::ClearFake(); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    static void Set(int64_t localTicks, int32_t offsetSeconds) {
        Clock::SetFake(localTicks - int64_t{offsetSeconds} * TICKS_PER_SECOND, offsetSeconds);
    }
};

class DailyReward : public ::testing::Test {
protected:
    DailyRewardManager& Place(const char* name = "DailyRewardManager") {
        return world->CreateObject(name).AddComponent<DailyRewardManager>();
    }

    static std::string Stored() { return testing_support::CurrentPrefs().GetString(KEY, "<none>"); }

    TestWorld world;
};

struct EncodedCase {
    int64_t local;
    int32_t offsetSeconds;
    const char* text;
};

// Worked by hand: utc = local - offset; negative utc wraps by 2^62; bit 63 set.
const EncodedCase ENCODED[] = {
    // 2024-02-29 23:59:59 at UTC+2: utc 638448407990000000, minus 2^63.
    {Civil(2024, 2, 29, 23, 59, 59), 7200, "-8584923628864775808"},
    // The same wall-clock time at UTC-5 is seven hours later in UTC.
    {Civil(2024, 2, 29, 23, 59, 59), -18000, "-8584923376864775808"},
    // 0001-01-01 00:30 at UTC+1 is half an hour before tick 0 in UTC: 2^62 - 30 min, bit 63 set.
    {Civil(1, 1, 1, 0, 30), 3600, "-4611686036427387904"},
    // 1970-01-01 00:00 UTC.
    {engine::UNIX_EPOCH_TICKS, 0, "-8602016068854775808"},
};

TEST_F(DailyReward, TheStoredFormMatchesWorkedExamplesAndDecodesBack) {
    for (const EncodedCase& c : ENCODED) {
        FakeClock clock(c.local, c.offsetSeconds);
        const int64_t stored = DailyRewardManager::EncodeLocalTicks(c.local);
        EXPECT_EQ(std::to_string(stored), c.text) << c.offsetSeconds;
        EXPECT_EQ(DailyRewardManager::DecodeStoredValue(stored), c.local) << c.text;
    }
}

TEST_F(DailyReward, ResetStoresNowPlusThePeriodAndSavesAtOnce) {
    // 2026-12-23 21:00:00 at UTC+1; the period is 6 h 30 min 15 s.
    FakeClock clock(Civil(2026, 12, 23, 21), 3600);
    DailyRewardManager& reward = Place();
    reward.rewardMinutes = 30;
    reward.rewardSeconds = 15;
    reward.ResetNextRewardTime();
    // 2026-12-24 03:30:15 local is 02:30:15 UTC: 639336762150000000 ticks, minus 2^63.
    EXPECT_EQ(Stored(), "-8584035274704775808");
    EXPECT_FALSE(testing_support::CurrentPrefs().IsDirty());
    EXPECT_EQ(DailyRewardManager::StoredText(), "-8584035274704775808");
}

TEST_F(DailyReward, AFreshStoreCanRewardAtOnce) {
    FakeClock clock(Civil(2026, 5, 1, 12), 0);
    DailyRewardManager& reward = Place();
    EXPECT_TRUE(reward.CanRewardNow());
    EXPECT_EQ(reward.TimeUntilNextReward(), 0);
    EXPECT_FALSE(DailyRewardManager::StoredText());
}

TEST_F(DailyReward, TheCountDownRunsToTheBoundaryWhichCountsAsAvailable) {
    FakeClock clock(Civil(2026, 5, 1, 12), 7200);
    DailyRewardManager& reward = Place();
    reward.ResetNextRewardTime();
    EXPECT_FALSE(reward.CanRewardNow());
    EXPECT_EQ(reward.TimeUntilNextReward(), 6 * HOUR);

    Clock::AdvanceFake(6 * HOUR - 1);
    EXPECT_FALSE(reward.CanRewardNow());
    EXPECT_EQ(reward.TimeUntilNextReward(), 1);
    Clock::AdvanceFake(1);
    EXPECT_TRUE(reward.CanRewardNow());
    EXPECT_EQ(reward.TimeUntilNextReward(), 0);
    Clock::AdvanceFake(1);
    EXPECT_EQ(reward.TimeUntilNextReward(), -1);
}

TEST_F(DailyReward, TheScreensEveryFrameQuestionsAllocateNothing) {
    DailyRewardManager& reward = Place();
    reward.ResetNextRewardTime();
    int64_t sum = reward.TimeUntilNextReward();  // the clock's first use may load the zone
    const long long before = testing_support::allocations.load();
    for (int frame = 0; frame < 100; ++frame) {
        if (!reward.CanRewardNow()) {
            sum += reward.TimeUntilNextReward() + reward.TimeUntilNextReward() +
                   reward.TimeUntilNextReward();
        }
    }
    EXPECT_EQ(testing_support::allocations.load() - before, 0);
    EXPECT_GT(sum, 0);
}

TEST_F(DailyReward, AnotherTimeZoneLeavesTheRemainingTimeUnchanged) {
    FakeClock clock(Civil(2026, 5, 1, 12), 7200);
    DailyRewardManager& reward = Place();
    reward.ResetNextRewardTime();
    Clock::AdvanceFake(HOUR);
    // Same UTC instant, the device now at UTC-5: wall clock 7 hours earlier.
    Clock::SetFake(Civil(2026, 5, 1, 11), -18000);
    EXPECT_EQ(reward.TimeUntilNextReward(), 5 * HOUR);
}

TEST_F(DailyReward, StoredValuesOutsideTheWrittenFormDecodeByTheirBits) {
    FakeClock clock(Civil(2026, 5, 1), -18000);
    // Bit 63 clear: the ticks as they are, whatever bit 62 says.
    EXPECT_EQ(DailyRewardManager::DecodeStoredValue(12345), 12345);
    EXPECT_EQ(DailyRewardManager::DecodeStoredValue((int64_t{1} << 62) + 5), 5);
    // Bit 63 with UTC tick 0 at UTC-5 is before year 1: one day is added.
    const int64_t marked = static_cast<int64_t>(uint64_t{1} << 63);
    EXPECT_EQ(DailyRewardManager::DecodeStoredValue(marked), TICKS_PER_DAY - 5 * HOUR);
    // -1: every bit set reads as one tick before UTC tick 0.
    EXPECT_EQ(DailyRewardManager::DecodeStoredValue(-1), TICKS_PER_DAY - 5 * HOUR - 1);
}

TEST_F(DailyReward, UnreadableStoredTextsWarnOnceAndCountAsAvailable) {
    const int64_t marked = static_cast<int64_t>(uint64_t{1} << 63);
    const std::string texts[] = {
        "soon",
        "-8584923628864775808x",
        " -8584923628864775808",
        "9223372036854775808",                               // one past the largest 64-bit value
        "-9223372036854775809",                              // one below the smallest
        "3155378976000000000",                               // 10000-01-01, bit 63 clear
        std::to_string(marked + 4'000'000'000'000'000'000),  // UTC in year 12676
    };
    FakeClock clock(Civil(2026, 5, 1, 12), 0);
    DailyRewardManager& reward = Place();
    for (const std::string& text : texts) {
        testing_support::CurrentPrefs().SetString(KEY, text);
        engine::LogCapture log;
        EXPECT_TRUE(reward.CanRewardNow()) << text;
        EXPECT_EQ(reward.TimeUntilNextReward(), 0) << text;
        ASSERT_EQ(log.Lines(engine::LogLevel::Warning).size(), 1u) << text;
        EXPECT_THAT(log.Lines()[0].message, ::testing::HasSubstr("\"" + text + "\"")) << text;
    }

    // Collecting overwrites it with a readable time.
    reward.ResetNextRewardTime();
    engine::LogCapture log;
    EXPECT_FALSE(reward.CanRewardNow());
    EXPECT_EQ(reward.TimeUntilNextReward(), 6 * HOUR);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DailyReward, AStoredTextOfAnotherTypeCountsAsNothingStored) {
    FakeClock clock(Civil(2026, 5, 1, 12), 0);
    testing_support::CurrentPrefs().SetInt(KEY, 42);
    DailyRewardManager& reward = Place();
    EXPECT_TRUE(reward.CanRewardNow());
}

TEST_F(DailyReward, TheRewardIsDrawnInRangeAndRoundedTowardZeroToFives) {
    DailyRewardManager& reward = Place();
    world->Service<engine::Random>().InitState(7);
    std::map<int, int> seen;
    for (int i = 0; i < 51000; ++i) {
        ++seen[reward.GetRandomReward()];
    }
    ASSERT_EQ(seen.size(), 11u);
    for (const auto& [value, count] : seen) {
        EXPECT_EQ(value % 5, 0);
        EXPECT_GE(value, 100);
        EXPECT_LE(value, 150);
        // 150 is drawn only from 150 itself (1 in 51), every other value from five draws.
        const int expected = value == 150 ? 1000 : 5000;
        EXPECT_NEAR(count, expected, expected / 5) << value;
    }

    struct RangeCase {
        int min;
        int max;
        int result;
    };
    for (const RangeCase c : {RangeCase{123, 123, 120}, RangeCase{4, 4, 0}, RangeCase{-7, -6, -5},
                              RangeCase{-3, -1, 0}}) {
        reward.minRewardValue = c.min;
        reward.maxRewardValue = c.max;
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(reward.GetRandomReward(), c.result) << c.min << ".." << c.max;
        }
    }
}

TEST_F(DailyReward, ASecondManagerIsDestroyedAtTheEndOfTheFrame) {
    DailyRewardManager& first = Place("first");
    DailyRewardManager& second = Place("second");
    EXPECT_EQ(DailyRewardManager::Instance.Get(), &first);
    EXPECT_EQ(world->Find("second"), &second.gameObject());
    world.Step();
    EXPECT_EQ(world->Find("second"), nullptr);
    EXPECT_EQ(DailyRewardManager::Instance.Get(), &first);
}

TEST_F(DailyReward, TheReportCarriesTheStoredTextOrNull) {
    FakeClock clock(Civil(2024, 2, 29, 23, 59, 59), 7200);
    DailyRewardManager& reward = Place();
    nlohmann::json report;
    reward.Report(report);
    ASSERT_TRUE(report.contains("nextRewardTime"));
    EXPECT_TRUE(report["nextRewardTime"].is_null());

    testing_support::CurrentPrefs().SetString(KEY, "-8584923628864775808");
    reward.Report(report);
    EXPECT_EQ(report["nextRewardTime"], "-8584923628864775808");
}

}  // namespace
