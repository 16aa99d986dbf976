/*
 * Works out where saved progress goes and creates that folder when its path is first asked for.
 * The default is taken from the environment, with the user database behind it.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr unsigned FOLDER_MODE = 0700;

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, so the lookup moves on to the user database.
    if (home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid())) {
        return entry->pw_dir;
    }
    return ".";
}

}  // namespace

std::string DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for this variable and are ignored.
    if (xdg && xdg[0] == '/') {
        return PathJoin(xdg, "stairhop");
    }
    return PathJoin(PathJoin(HomeFolder(), ".local/share"), "stairhop");
}

const std::string& DataFolder::Path() {
    if (!made) {
        std::string error;
        if (!MakeDirectories(path, FOLDER_MODE, &error)) {
            LogWarning("data", "cannot create the data folder " + path + " (" + error +
                                   "); nothing will be saved");
        }
        // Set after a failure too, so later calls neither retry nor warn again.
        made = true;
    }
    return path;
}

}  // namespace engine
