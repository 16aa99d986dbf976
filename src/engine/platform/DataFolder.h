#pragma once
// The folder stored progress lives in, a service of the World.
//
//   world.Install<DataFolder>(std::make_unique<DataFolder>(DataFolder::DefaultPath()));
//   const std::string& folder = world.Service<DataFolder>().Path();   // made on first use
//
// The files in it are read and written through engine/platform/Files.h.

#include <string>
#include <utility>

namespace engine {

// The persistent data folder, a service of the World: the program gives it --data-dir or
// DefaultPath(), a test its own temporary folder. A World that was given none has none.
class DataFolder {
public:
    explicit DataFolder(std::string path) : path(std::move(path)) {}

    // The folder, created with its missing parents (mode 0700) on first use. When it cannot be
    // created, one warning is logged and the path is still returned: later writes then fail
    // and report it.
    [[nodiscard]] const std::string& Path();

    // $XDG_DATA_HOME/stairhop, or ~/.local/share/stairhop when that variable is unset, empty or
    // relative; without creating it.
    [[nodiscard]] static std::string DefaultPath();

private:
    std::string path;
    bool made = false;
};

}  // namespace engine
