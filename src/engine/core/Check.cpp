#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The file from the source tree's root on: "engine/core/Transform.cpp", also for a header read
// through a library's include root in the build folder.
std::string_view SourcePath(std::string_view file) {
    for (std::string_view root : {std::string_view("/src/"), std::string_view("/include-roots/")}) {
        std::size_t at = file.rfind(root);
        if (at == std::string_view::npos) {
            continue;
        }
        file.remove_prefix(at + root.size());
        if (root == "/include-roots/") {
            // Past the library's own folder.
            std::size_t slash = file.find('/');
            file.remove_prefix(slash == std::string_view::npos ? 0 : slash + 1);
        }
        return file;
    }
    return file;
}

}  // namespace

void CheckFailed(const char* what, const char* file, int line) {
    const LogLine report{LogLevel::Error, "check",
                         std::string(what) + " (" + std::string(SourcePath(file)) + ":" +
                             std::to_string(line) + ")"};
    // Straight to stderr, past any capture: the program ends here.
    const std::string text = report.Text() + '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
