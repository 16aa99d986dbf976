/*
 * Checks the conversion between calendar dates and tick counts, the real and the fake clock, and
 * the offset of local time from UTC. The fake clock and the TZ variable are state of the whole
 * process, so the tests that change them put them back before they end.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/ScopedEnv.h"

namespace engine {
namespace {

struct CivilCase {
    CivilTime civil;
    int64_t ticks;
};

// Ticks count from the first moment of year 1, ten million to the second: the row at 12:00:01 ends
// in 10'000'000. The rows include a leap day and the last second of year 9999.
const CivilCase CIVIL_CASES[] = {
    {{1, 1, 1, 0, 0, 0}, 0},
    {{1970, 1, 1, 0, 0, 0}, UNIX_EPOCH_TICKS},
    {{2000, 3, 1, 0, 0, 0}, 630'874'656'000'000'000},
    {{2024, 2, 29, 23, 59, 59}, 638'448'479'990'000'000},
    {{1600, 12, 31, 12, 0, 1}, 504'910'800'010'000'000},
    {{9999, 12, 31, 23, 59, 59}, 3'155'378'975'990'000'000},
};

bool SameCivil(const CivilTime& a, const CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

TEST(Clock, CivilDatesAndTicksConvertBothWays) {
    for (const CivilCase& c : CIVIL_CASES) {
        EXPECT_EQ(TicksFromCivil(c.civil), c.ticks) << c.civil.year;
        // Adding 9'999'999 ticks stops one tick short of the next second, so the way back has to
        // round down to the same civil time.
        EXPECT_TRUE(SameCivil(CivilFromTicks(c.ticks + 9'999'999), c.civil)) << c.civil.year;
    }
}

TEST(Clock, InstantsOfThe2020sMarkedAsLocalReadAsTheKnownNegativeNumbers) {
    for (const CivilTime day : {CivilTime{2020, 1, 1}, CivilTime{2029, 12, 31}}) {
        // Setting the top bit is done unsigned. Read as signed, the value is the tick count minus
        // 2^63, which puts 2020 near -8.586e18 and the end of 2029 near -8.583e18.
        const uint64_t marked = static_cast<uint64_t>(TicksFromCivil(day)) | (uint64_t{1} << 63);
        const auto stored = static_cast<int64_t>(marked);
        EXPECT_GT(stored, -8'587'000'000'000'000'000);
        EXPECT_LT(stored, -8'583'000'000'000'000'000);
    }
}

TEST(Clock, RealClockAgreesWithTheSystemTime) {
    const int64_t seconds = (Clock::NowUtcTicks() - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST(Clock, FakeClockStandsStillMovesOnRequestAndHasItsOwnOffset) {
    const int64_t start = TicksFromCivil({2026, 12, 23, 9, 15, 0});
    Clock::SetFake(start, 3600);
    EXPECT_EQ(Clock::NowUtcTicks(), start);
    EXPECT_EQ(Clock::NowLocalTicks(), start + 3600 * TICKS_PER_SECOND);
    EXPECT_EQ(Clock::UtcOffsetSecondsAtLocal(start), 3600);
    Clock::AdvanceFake(90 * TICKS_PER_SECOND);
    EXPECT_EQ(Clock::NowUtcTicks(), start + 90 * TICKS_PER_SECOND);
    // Without this, later tests in the same process would still read the fake time.
    Clock::ClearFake();
    EXPECT_GT(Clock::NowUtcTicks(), TicksFromCivil({2024, 1, 1}));
}

// Central European time: +1 h in winter, +2 h from the last Sunday of March 02:00 local.
void ExpectCentralEuropeanOffsets() {
    EXPECT_EQ(Clock::UtcOffsetSecondsAtUtc(TicksFromCivil({2026, 1, 15, 12, 0, 0})), 3600);
    EXPECT_EQ(Clock::UtcOffsetSecondsAtUtc(TicksFromCivil({2026, 7, 15, 12, 0, 0})), 7200);
    EXPECT_EQ(Clock::UtcOffsetSecondsAtLocal(TicksFromCivil({2026, 7, 15, 12, 0, 0})), 7200);
    // Half an hour before the change at 02:00 still has the winter offset; 03:30 is already past
    // the skipped hour.
    EXPECT_EQ(Clock::UtcOffsetSecondsAtLocal(TicksFromCivil({2026, 3, 29, 1, 30, 0})), 3600);
    EXPECT_EQ(Clock::UtcOffsetSecondsAtLocal(TicksFromCivil({2026, 3, 29, 3, 30, 0})), 7200);
    // 02:30 that morning never happens on the wall clock; either neighbour will do.
    const int32_t inGap = Clock::UtcOffsetSecondsAtLocal(TicksFromCivil({2026, 3, 29, 2, 30, 0}));
    EXPECT_TRUE(inGap == 3600 || inGap == 7200) << inGap;
}

TEST(Clock, OffsetFollowsTheLocalZoneAndItsDaylightSaving) {
    {
        // In this notation the sign is reversed, so CET-1 means one hour ahead of UTC. The rules
        // are spelled out, so no zone database is needed.
        testing::ScopedEnv zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
        ExpectCentralEuropeanOffsets();
    }
    // Runs after the block has restored TZ, so that the C library drops the test zone as well.
    tzset();
}

}  // namespace
}  // namespace engine
