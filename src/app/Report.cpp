#include "app/Report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "ui/ScreenTexts.h"

namespace app {

std::string SummaryLine(const RunSummary& s) {
    char line[256];
    // At most 255 characters are kept, so a very long scene name cuts the line short instead of
    // overrunning the buffer.
    std::snprintf(line, sizeof line,
                  "stairhop: scene %s, %ld frames, %.2f s simulated in %.2f s wall",
                  s.scene.c_str(), s.frames, s.simulatedSeconds, s.wallSeconds);
    return line;
}

bool IsStandardOutput(const std::string& path) {
    struct stat out {};
    struct stat named {};
    if (path.empty() || fstat(STDOUT_FILENO, &out) != 0 || stat(path.c_str(), &named) != 0) {
        return false;
    }
    // /dev/null for both throws everything away: nothing to keep apart.
    const bool discarded = S_ISCHR(out.st_mode) && !isatty(STDOUT_FILENO);
    return !discarded && out.st_dev == named.st_dev && out.st_ino == named.st_ino;
}

nlohmann::json ReportOf(const RunSummary& s, const engine::World& world) {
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
    // What a player reads now, so that checks need no picture to see it.
    report["texts"] = game::VisibleTextsJson(world);
    return report;
}

bool WriteReport(const std::string& path, const RunSummary& s, const engine::World& world,
                 std::string& error) {
    const nlohmann::json report = ReportOf(s, world);
    // A reader never sees half a report: a file is replaced whole, a pipe or a terminal gets it
    // in one go, and a folder or a block device at the path is left alone.
    const engine::WriteResult written = engine::WriteFileAtomic(
        path, report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (!written) {
        error = "cannot write " + path + " (" + written.error + ")";
        return false;
    }
    return true;
}

}  // namespace app
