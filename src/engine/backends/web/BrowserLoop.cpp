/*
 * Drives a windowed run from the page's main loop. RunInBrowser puts the run into one static state
 * and registers Turn, which steps it when its next start is due, copies out new saves and lets
 * RenderScale judge the frame rate. When Step reports the end, Turn cancels the loop, flushes the
 * prefs and hands the run to the ended callback. The exported page handler comes in from outside
 * the loop and works on the same state, so it checks for itself whether there is a run and whether
 * it is over.
 */
#ifdef __EMSCRIPTEN__
#include "engine/backends/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include "engine/backends/sdl_gl/GlWindow.h"
#include "engine/backends/sdl_gl/WindowFrameHooks.h"
#include "engine/backends/web/RenderScale.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, SyncSavesOnPage, (int now), {
    if (Module.stairhopSyncSaves) {
        // EM_JS passes the flag as an int, so the comparison gives the page a real boolean.
        Module.stairhopSyncSaves(now !== 0);
    }
});

EM_JS(void, SetRenderScaleOnPage, (double scale), {
    if (Module.stairhopSetRenderScale) {
        Module.stairhopSetRenderScale(scale);
    }
});
// clang-format on

// requestAnimationFrame's times wobble by a millisecond or two: a frame that early is on time.
constexpr double EARLY_TOLERANCE_SECONDS = 0.004;

struct BrowserState {
    std::unique_ptr<WindowedRun> run;
    std::function<void(WindowedRun&)> ended;
    std::unique_ptr<RenderScale> scale;
    uint64_t savesCopied = 0;
    bool over = false;
};

// Allocated once and never deleted, so no static destructor takes the run down at exit.
BrowserState& State() {
    static BrowserState* state = new BrowserState;
    return *state;
}

void CopyOutNewSaves() {
    BrowserState& state = State();
    const uint64_t saves = state.run->RunWorld().Service<PrefsStore>().SavesWritten();
    // Comparing counts means several saves within one turn cost a single copy, and a turn without
    // any costs none.
    if (saves != state.savesCopied) {
        state.savesCopied = saves;
        SyncSavesToBrowser();
    }
}

void Turn() {
    BrowserState& state = State();
    if (!state.run || state.over) {
        return;
    }
    // With the next start 3 ms away the turn goes ahead; with 6 ms left it returns and a later
    // display frame does the step.
    if (state.run->NextStart() - WindowedRun::Now() > EARLY_TOLERANCE_SECONDS) {
        return;
    }
    const bool going = state.run->Step(0.0);
    if (!going) {
        state.over = true;
        // Cancelling stops later turns, not this one: the flush below comes before
        // CopyOutNewSaves, so a final save still reaches the browser's storage.
        emscripten_cancel_main_loop();
        state.run->RunWorld().Service<PrefsStore>().FlushIfDirty();
        if (state.ended) {
            state.ended(*state.run);
        }
    }
    CopyOutNewSaves();
    // True only in the turn that lowers the scale, so the page is not called every frame.
    if (state.scale->Observe(WindowedRun::Now(), state.run->RunWorld().Clock().frameCount,
                             state.run->Hooks().Holding())) {
        SetRenderScaleOnPage(state.scale->Scale());
    }
}

}  // namespace

void RunInBrowser(std::unique_ptr<WindowedRun> run, std::function<void(WindowedRun&)> ended) {
    BrowserState& state = State();
    state.run = std::move(run);
    state.ended = std::move(ended);
    // Saves counted before the start are taken as copied; the first turn does not copy them again.
    state.savesCopied = state.run->RunWorld().Service<PrefsStore>().SavesWritten();
    state.scale = std::make_unique<RenderScale>(emscripten_get_device_pixel_ratio());
    // Zero leaves the pace to requestAnimationFrame. With false the call returns to its caller,
    // which is why the run has to live in the state and not on the stack.
    emscripten_set_main_loop(Turn, 0, false);
}

double BrowserRenderScale() {
    const BrowserState& state = State();
    return state.scale ? state.scale->Scale() : emscripten_get_device_pixel_ratio();
}

WindowedRun* BrowserRun() {
    return State().run.get();
}

glm::ivec2 PageCanvasSize() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    // Fractions are cut off, and a canvas with no size yet gives 1 by 1 instead of an empty
    // window.
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

void SyncSavesToBrowser(bool now) {
    SyncSavesOnPage(now ? 1 : 0);
}

}  // namespace engine

// The page went hidden (another tab, the home button, a locked phone) or came back.
extern "C" EMSCRIPTEN_KEEPALIVE void stairhop_page_hidden(int hidden) {
    engine::WindowedRun* run = engine::BrowserRun();
    // The run pointer stays set after the end, so the over flag is tested too before an event is
    // sent in.
    if (run && !engine::State().over) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
        event.window.windowID = SDL_GetWindowID(run->Window().Handle());
        run->Hooks().Handle(event);
    }
    // Flush first, then copy: the other way round the copy would lack what the flush writes.
    if (hidden && run) {
        run->RunWorld().Service<engine::PrefsStore>().FlushIfDirty();
        engine::SyncSavesToBrowser(true);
    }
}

#endif
