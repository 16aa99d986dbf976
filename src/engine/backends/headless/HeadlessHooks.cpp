/*
 * Carries out a headless frame on the current World: input is begun and then fed, the picture goes
 * to the owned backend in full or as setup only, and the end of the frame writes captures before
 * presenting.
 */
#include "engine/backends/headless/HeadlessHooks.h"

#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

void HeadlessHooks::PollInput() {
    Input& input = Input::Current();
    input.BeginFrame();
    input.Feed();
}

void HeadlessHooks::Render() {
    if (drawing == HeadlessDrawing::Record) {
        RenderWorld::RenderFrame(World::Current(), backend);
    } else {
        RenderWorld::RenderSetupOnly(World::Current(), backend);
    }
}

void HeadlessHooks::EndOfFrame() {
    World::Current().Service<ScreenCapture>().WritePending(backend);
    backend.Present();
}

bool HeadlessHooks::SaveScreenshot(const std::string& path, std::string& error) {
    return ScreenCapture::SaveFrame(backend, path, error);
}

}  // namespace engine
