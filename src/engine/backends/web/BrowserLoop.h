#pragma once
// The browser's frame loop. The page calls a turn of the windowed run once a display frame
// (emscripten_set_main_loop over requestAnimationFrame); no turn blocks. A display frame that
// comes before the run's next start is let pass, so a 120 Hz screen still gets the game's own
// rate. After a frame whose progress was saved, the save folder is copied out to IndexedDB.
// The page going hidden pauses the run at once (its frames stop coming while hidden), as a
// window hidden on the desktop does, and writes the progress out. The canvas draws at the
// device's pixel ratio until the paced rate shows it cannot, then at fewer pixels (RenderScale).
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/backends/sdl_gl/RunWindowed.h"

namespace engine {

// Takes the run over; `ended` is called once, when it is over.
void RunInBrowser(std::unique_ptr<WindowedRun> run, std::function<void(WindowedRun&)> ended);
// The run the browser drives (null before it starts); it stays after it ended, for its figures.
WindowedRun* BrowserRun();
// Canvas pixels per CSS pixel the run draws at now.
double BrowserRenderScale();
// The size in CSS pixels the page gave the canvas: the window size to open.
glm::ivec2 PageCanvasSize();
// Copies the save folder out to IndexedDB; `now` when the page is going away and cannot wait
// for a copy under way to end first.
void SyncSavesToBrowser(bool now = false);

}  // namespace engine
