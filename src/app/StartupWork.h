#pragma once
// Work the first frame needs that has no need of the window: the meshes of the characters, the
// stairs and their pickups and obstacles, the game's clips, the screens' sprites and the fonts.
// Opening the window and its GL context takes most of a start and keeps one core busy; this runs
// meanwhile on a worker thread. Each thing is the same as when made on first use (which waits for
// the worker's copy when it is under way), so runs stay repeatable. The browser build has no
// threads, and makes each on first use.
#include <string>
#include <thread>

namespace app {

class StartupWork {
public:
    // Starts the worker; `scene` is the first scene, whose screens it prepares.
    explicit StartupWork(const std::string& scene);
    StartupWork(const StartupWork&) = delete;
    StartupWork& operator=(const StartupWork&) = delete;
    ~StartupWork();

    // Waits for the worker to end (before the sound cache is saved at exit).
    void Join();

private:
    std::thread worker;
};

}  // namespace app
