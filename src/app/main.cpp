/*
 * Passes the arguments, program name first, to RunApp and returns its result.
 */
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    return app::RunApp(std::vector<std::string>(argv, argv + argc));
}
