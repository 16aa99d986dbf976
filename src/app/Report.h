#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class World;
}

namespace app {

struct RunSummary {
    std::string scene;
    long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    // Windowed runs only (negative: not measured): from start to the first frame shown, and
    // the frames per second after it.
    double firstFrameSeconds = -1.0;
    double framesPerSecond = -1.0;
};

// The one-line summary printed after a headless run.
std::string SummaryLine(const RunSummary& summary);
// True when path names this program's standard output (as /dev/stdout does): a report or a
// recording written there must be all that goes there.
[[nodiscard]] bool IsStandardOutput(const std::string& path);
// The JSON summary: the run's figures and what the scene's components report.
nlohmann::json ReportOf(const RunSummary& summary, const engine::World& world);
// Writes ReportOf to `path`.
bool WriteReport(const std::string& path, const RunSummary& summary, const engine::World& world,
                 std::string& error);

}  // namespace app
