/*
 * Reads the system clock in ticks, finds the local UTC offset and converts between ticks and
 * calendar dates. A fake clock, when set, replaces both the time and the offset; it is shared by
 * the whole process and guarded by one mutex. The date conversions are pure arithmetic and don't
 * touch that state.
 */
#include "engine/platform/Clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace engine {

namespace {

struct FakeClock {
    int64_t utcTicks = 0;
    int32_t offsetSeconds = 0;
};

struct ClockState {
    std::mutex mutex;
    std::optional<FakeClock> fake;
};

ClockState& ClockData() {
    static ClockState state;
    return state;
}

// Returns a copy, so callers can use it after the lock is released.
std::optional<FakeClock> CurrentFake() {
    std::lock_guard lock(ClockData().mutex);
    return ClockData().fake;
}

// Rounds toward negative infinity where C++ division rounds toward zero: -1 by 400 gives -1, not
// 0. Dates and instants before an epoch depend on this.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm, shifted).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end: January 2024 becomes month 10
    // of 2023.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    // The fraction gives the days before the month, counted from March: 0 for March, 31 for April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr int64_t DAYS_TO_UNIX_EPOCH = 719'468;  // 0000-03-01 to 1970-01-01
    constexpr int64_t UNIX_EPOCH_DAYS = UNIX_EPOCH_TICKS / TICKS_PER_DAY;
    return era * 146'097 + doe - DAYS_TO_UNIX_EPOCH + UNIX_EPOCH_DAYS;
}

}  // namespace

int64_t Clock::NowUtcTicks() {
    if (const auto fake = CurrentFake()) {
        return fake->utcTicks;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return UNIX_EPOCH_TICKS + static_cast<int64_t>(now.tv_sec) * TICKS_PER_SECOND +
           now.tv_nsec / 100;
}

int64_t Clock::NowLocalTicks() {
    const int64_t utc = NowUtcTicks();
    return utc + int64_t{UtcOffsetSecondsAtUtc(utc)} * TICKS_PER_SECOND;
}

int32_t Clock::UtcOffsetSecondsAtUtc(int64_t utcTicks) {
    if (const auto fake = CurrentFake()) {
        return fake->offsetSeconds;
    }
    // Floors so that an instant just before 1970 falls in second -1 rather than 0.
    const time_t seconds =
        static_cast<time_t>(FloorDiv(utcTicks - UNIX_EPOCH_TICKS, TICKS_PER_SECOND));
    tm local{};
    if (!localtime_r(&seconds, &local)) {
        return 0;
    }
    return static_cast<int32_t>(local.tm_gmtoff);
}

int32_t Clock::UtcOffsetSecondsAtLocal(int64_t localTicks) {
    // The offset at the UTC instant found with a first guess, checked once more so that an
    // instant just past a change settles on the offset in effect there.
    const int32_t guess = UtcOffsetSecondsAtUtc(localTicks);
    const int32_t settled = UtcOffsetSecondsAtUtc(localTicks - int64_t{guess} * TICKS_PER_SECOND);
    if (settled == guess) {
        return guess;
    }
    const int32_t again = UtcOffsetSecondsAtUtc(localTicks - int64_t{settled} * TICKS_PER_SECOND);
    // For a change from +1 to +2 hours at 01:00 UTC, local 01:30 first guesses +2, settles on +1
    // and is confirmed. The skipped 02:30 flips back to +2, so the guess is returned.
    return again == settled ? settled : guess;
}

void Clock::SetFake(int64_t utcTicks, int32_t utcOffsetSeconds) {
    std::lock_guard lock(ClockData().mutex);
    ClockData().fake = FakeClock{utcTicks, utcOffsetSeconds};
}

void Clock::AdvanceFake(int64_t ticks) {
    std::lock_guard lock(ClockData().mutex);
    // Without a fake set, this does nothing.
    if (ClockData().fake) {
        ClockData().fake->utcTicks += ticks;
    }
}

void Clock::ClearFake() {
    std::lock_guard lock(ClockData().mutex);
    ClockData().fake.reset();
}

int64_t TicksFromCivil(const CivilTime& time) {
    const int64_t days = DaysFromCivil(time.year, time.month, time.day);
    // Hours, minutes and seconds past their usual range carry over: second 60 is the next minute.
    const int64_t seconds = int64_t{time.hour} * 3600 + int64_t{time.minute} * 60 + time.second;
    return days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND;
}

CivilTime CivilFromTicks(int64_t ticks) {
    constexpr int64_t UNIX_EPOCH_DAYS = UNIX_EPOCH_TICKS / TICKS_PER_DAY;
    const int64_t days = FloorDiv(ticks, TICKS_PER_DAY);
    const int64_t secondOfDay = FloorDiv(ticks - days * TICKS_PER_DAY, TICKS_PER_SECOND);
    // Inverse of DaysFromCivil, counted from 0000-03-01.
    const int64_t z = days - UNIX_EPOCH_DAYS + 719'468;
    const int64_t era = FloorDiv(z, 146'097);
    const int64_t doe = z - era * 146'097;
    // Takes out the leap days before dividing. On the last day of an era, 146096 becomes 145999
    // and gives year 399; undivided by this correction it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so one is added back.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year),
            month,
            day,
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60)};
}

}  // namespace engine
