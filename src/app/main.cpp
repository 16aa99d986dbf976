/*
 * Hands the command line to RunApp and returns its status as the exit code.
 */
#include <string>
#include <vector>

#include "app/App.h"
#include "app/WebEntry.h"

int main(int argc, char** argv) {
    const int status = app::RunApp(std::vector<std::string>(argv, argv + argc));
#ifdef __EMSCRIPTEN__
    if (status != 0) {
        app::ShowStartFailure(status);
    }
#endif
    return status;
}
