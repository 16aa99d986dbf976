#include "engine/backends/sdl_gl/BackgroundPause.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PrefsStore.h"

namespace engine {

void BackgroundPause::Set(Reason reason, bool on) {
    const bool wasAway = Away();
    switch (reason) {
        case Reason::FocusLost:
            focusLost = on;
            break;
        case Reason::Minimized:
            minimized = on;
            break;
        case Reason::Background:
            background = on;
            break;
    }
    if (Away() && !wasAway) {
        GoAway();
    } else if (!Away() && wasAway) {
        ComeBack();
    }
}

void BackgroundPause::GoAway() {
    pausedBefore = world.Clock().paused;
    world.Clock().paused = true;
    Audio::Backend().PauseAll();
    world.Service<Input>().ReleaseAll();
    PrefsStore::Get().FlushIfDirty();
}

void BackgroundPause::ComeBack() {
    world.Clock().paused = pausedBefore;
    Audio::Backend().ResumeAll();
}

}  // namespace engine
