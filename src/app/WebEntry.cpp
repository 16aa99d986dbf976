#ifdef __EMSCRIPTEN__
#include "app/WebEntry.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Report.h"
#include "engine/backends/sdl_gl/WindowFrameHooks.h"
#include "engine/backends/web/BrowserLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace app {

namespace {

struct PageRun {
    std::shared_ptr<engine::World> world;
    std::string scene;
    std::chrono::steady_clock::time_point started;
};

// clang-format off
EM_JS(void, ShowFailureOnPage, (int status), {
    if (Module.stairhopFailed) {
        Module.stairhopFailed(status);
    }
});
// clang-format on

PageRun& Page() {
    static PageRun* page = new PageRun;
    return *page;
}

}  // namespace

int StartInBrowser(std::shared_ptr<engine::World> world, engine::WindowOptions window) {
    const glm::ivec2 size = engine::PageCanvasSize();
    window.width = size.x;
    window.height = size.y;
    // The page is the window: it goes full screen by the browser's own means.
    window.fullscreen = false;
    PageRun& page = Page();
    page.world = std::move(world);
    page.scene = window.scene;
    page.started = window.startedAt;
    int status = 0;
    std::unique_ptr<engine::WindowedRun> run =
        engine::WindowedRun::Start(*page.world, window, status);
    if (!run) {
        return status;
    }
    engine::RunInBrowser(std::move(run), [](engine::WindowedRun&) {});
    return 0;
}

void ShowStartFailure(int status) {
    ShowFailureOnPage(status);
}

}  // namespace app

// The --report object of the run so far, as JSON text (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* stairhop_report() {
    static std::string text;
    const app::PageRun& page = app::Page();
    if (!page.world) {
        text = "{}";
        return text.c_str();
    }
    engine::World& world = *page.world;
    app::RunSummary summary;
    summary.scene = page.scene;
    summary.frames = static_cast<long>(world.Clock().frameCount);
    summary.simulatedSeconds = world.Clock().gameTime;
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - page.started).count();
    if (const engine::WindowedRun* run = engine::BrowserRun()) {
        const engine::WindowRunTimes times = run->Times();
        summary.firstFrameSeconds = times.firstFrameSeconds;
        summary.framesPerSecond = times.framesPerSecond;
    }
    nlohmann::json report = app::ReportOf(summary, world);
    // Where the character is across the stairs, so a test can see a drag steer it.
    if (const engine::GameObject* player = world.Find("Player")) {
        report["playerX"] = player->transform().Position().x;
    }
    // Held by a pause the page caused (hidden, then back until the player goes on).
    if (engine::WindowedRun* run = engine::BrowserRun()) {
        report["paused"] = run->Hooks().Holding();
    }
    // Canvas pixels per CSS pixel: the device's ratio, or less where the frame rate needed it.
    report["renderScale"] = engine::BrowserRenderScale();
    text = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

#endif
