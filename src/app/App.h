#pragma once
#include <string>
#include <vector>

namespace app {

// The whole program: parse the command line, open the stored progress, run the first scene in
// a window or headless, write the report, flush the progress. Returns the exit status.
int RunApp(const std::vector<std::string>& args);

}  // namespace app
