#pragma once
// Dates and times as 100 ns ticks, read from the system clock or from a fake one in tests.
//
//   const CivilTime now = CivilFromTicks(Clock::NowLocalTicks());   // year, month, day, ...
//
//   Clock::SetFake(TicksFromCivil({2026, 12, 24}), 3600);   // a test: UTC+1, time stands still
//   Clock::AdvanceFake(TICKS_PER_DAY);
//   Clock::ClearFake();

#include <cstdint>

namespace engine {

// Instants are counts of 100 ns ticks since 0001-01-01 00:00:00 of the proleptic Gregorian
// calendar; the same count is used for UTC and for local wall-clock time, and durations are
// plain tick differences.
inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
// 1970-01-01 00:00:00 in ticks.
inline constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

struct CivilTime {
    int year = 1;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local clock, with a fake that tests can set: while it is set, "now" stands still at the
// given instant (moved only by AdvanceFake) and the UTC offset is the given one everywhere.
class Clock {
public:
    [[nodiscard]] static int64_t NowUtcTicks();
    [[nodiscard]] static int64_t NowLocalTicks();

    // The local UTC offset in seconds (east positive) in effect at a UTC instant.
    [[nodiscard]] static int32_t UtcOffsetSecondsAtUtc(int64_t utcTicks);
    // The local UTC offset in effect at a local instant; in a skipped or repeated hour of a
    // daylight-saving change, one of the two offsets around it.
    [[nodiscard]] static int32_t UtcOffsetSecondsAtLocal(int64_t localTicks);

    static void SetFake(int64_t utcTicks, int32_t utcOffsetSeconds);
    static void AdvanceFake(int64_t ticks);
    static void ClearFake();
};

[[nodiscard]] int64_t TicksFromCivil(const CivilTime& time);
// Whole seconds only; the sub-second ticks are dropped.
[[nodiscard]] CivilTime CivilFromTicks(int64_t ticks);

}  // namespace engine
