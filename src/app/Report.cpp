#include "app/Report.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace app {

std::string SummaryLine(const RunSummary& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "stairhop: scene %s, %ld frames, %.2f s simulated in %.2f s wall",
                  s.scene.c_str(), s.frames, s.simulatedSeconds, s.wallSeconds);
    return line;
}

bool WriteReport(const std::string& path, const RunSummary& s, const engine::World& world,
                 std::string& error) {
    nlohmann::json report;
    report["scene"] = s.scene;
    report["frames"] = s.frames;
    report["simulatedSeconds"] = s.simulatedSeconds;
    report["wallSeconds"] = s.wallSeconds;
    if (s.firstFrameSeconds >= 0.0) {
        report["firstFrameSeconds"] = s.firstFrameSeconds;
    }
    if (s.framesPerSecond >= 0.0) {
        report["framesPerSecond"] = s.framesPerSecond;
    }
    world.Report(report);
    std::ofstream out(path);
    if (!out) {
        error = "report: cannot write " + path;
        return false;
    }
    out << report.dump(2) << "\n";
    out.close();
    if (!out) {
        error = "report: writing " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace app
