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
        // Nothing runs until the player says so: a game that went on by itself the moment the
        // window came back would hop before anyone looks at it.
        waitingToGoOn = true;
    }
}

void BackgroundPause::GoAway() {
    // Going away again before the player went on: the game's own pause is still the one
    // noted the first time.
    if (!waitingToGoOn) {
        pausedBefore = world.Clock().paused;
        Audio::Backend().PauseAll();
    }
    waitingToGoOn = false;
    world.Clock().paused = true;
    world.Service<Input>().ReleaseAll();
    PrefsStore::Get().FlushIfDirty();
}

void BackgroundPause::GoOn() {
    if (Away() || !waitingToGoOn) {
        return;
    }
    waitingToGoOn = false;
    world.Clock().paused = pausedBefore;
    Audio::Backend().ResumeAll();
}

}  // namespace engine
