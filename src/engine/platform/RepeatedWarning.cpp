/*
 * Passes a message on to the log, or only counts it while the last logged one is less than
 * QUIET_TICKS old.
 */
#include "engine/platform/RepeatedWarning.h"

namespace engine {

void RepeatedWarning::Log(LogLevel level, std::string_view tag, const std::string& message) {
    std::string line = message;
    {
        // Guards the decision and the counters only; the lock is released before logging, so a
        // slow log does not hold up other threads here.
        std::lock_guard lock(mutex);
        const int64_t now = Clock::NowUtcTicks();
        // A clock set back counts as a minute gone by, rather than as silence for hours.
        if (lastLogged && now >= *lastLogged && now - *lastLogged < QUIET_TICKS) {
            ++leftOut;
            return;
        }
        if (leftOut > 0) {
            line += " (" + std::to_string(leftOut) + " more like it since the last such line)";
        }
        lastLogged = now;
        leftOut = 0;
    }
    switch (level) {
        case LogLevel::Info:
            LogInfo(tag, line);
            break;
        case LogLevel::Warning:
            LogWarning(tag, line);
            break;
        case LogLevel::Error:
            LogError(tag, line);
            break;
    }
}

void RepeatedWarning::Clear() {
    std::lock_guard lock(mutex);
    lastLogged.reset();
    // Dropped so that the next trouble does not report messages left out during this one.
    leftOut = 0;
}

}  // namespace engine
