#pragma once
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
};

// The one-line summary printed after a headless run.
std::string SummaryLine(const RunSummary& summary);
// Writes the JSON summary: the run's figures and what the scene's components report.
bool WriteReport(const std::string& path, const RunSummary& summary, const engine::World& world,
                 std::string& error);

}  // namespace app
