#pragma once
// The browser build's windowed run: opened at the size the page gave the canvas and handed to
// the page's frame loop, so RunApp returns at once while the game goes on. The run, the World and
// the report (window.stairhopReport() on the page) live on for the page's life.
#include <chrono>
#include <memory>

#include "engine/backends/sdl_gl/RunWindowed.h"

namespace app {

// 0 when the run started; the exit status when it could not.
int StartInBrowser(std::shared_ptr<engine::World> world, engine::WindowOptions window);
// Shows on the page, in one line, why the game did not start.
void ShowStartFailure(int status);

}  // namespace app
