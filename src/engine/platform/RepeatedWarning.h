#pragma once
// A warning whose cause can last (a full disk) and whose attempts repeat every few seconds, or
// at every game over: the first is logged, then at most one a minute, saying how many were left
// out since the last one. Once the trouble is over (Clear), the next one is logged at once.
//
//   RepeatedWarning saveFailures;
//   if (!saved) saveFailures.Log(LogLevel::Warning, "prefs", "could not save ...");
//   else saveFailures.Clear();
//
// Minutes are counted on engine::Clock, so a test moves them with Clock::AdvanceFake. Safe to
// use from several threads.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace engine {

class RepeatedWarning {
public:
    static constexpr int64_t QUIET_TICKS = 60 * TICKS_PER_SECOND;

    void Log(LogLevel level, std::string_view tag, const std::string& message);
    void Clear();

private:
    std::mutex mutex;
    std::optional<int64_t> lastLogged;
    int leftOut = 0;
};

}  // namespace engine
