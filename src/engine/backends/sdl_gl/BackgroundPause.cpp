#include "engine/backends/sdl_gl/BackgroundPause.h"

#include <algorithm>
#include <cmath>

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
        if (world.Service<Input>().HoldOnReturn()) {
            // Nothing runs until the player says so: a game that went on by itself the moment
            // the window came back would hop before anyone looks at it.
            waitingToGoOn = true;
        } else {
            // A menu waits for the player anyway; the press that brought the window back is
            // already theirs.
            Resume();
        }
    }
}

void BackgroundPause::GoAway() {
    // Going away again before the game went on: the game's own pause is still the one noted
    // the first time, and the sounds are still held.
    if (!waitingToGoOn && !countingDown) {
        pausedBefore = world.Clock().paused;
        world.Service<Audio>().Backend().PauseAll();
    }
    waitingToGoOn = false;
    countingDown = false;
    world.Clock().paused = true;
    world.Service<Input>().ReleaseAll();
    if (world.HasService<PrefsStore>()) {
        world.Service<PrefsStore>().FlushIfDirty();
    }
}

void BackgroundPause::GoOn(double now) {
    if (Away() || !waitingToGoOn) {
        return;
    }
    waitingToGoOn = false;
    countingDown = true;
    countDownEnds = now + COUNT_DOWN_SECONDS;
}

void BackgroundPause::Tick(double now) {
    if (CountingDown() && now >= countDownEnds) {
        countingDown = false;
        Resume();
    }
}

int BackgroundPause::CountDownNumber(double now) const {
    const double left = std::max(0.0, countDownEnds - now);
    const double each = COUNT_DOWN_SECONDS / COUNT_DOWN_FROM;
    return std::clamp(static_cast<int>(std::ceil(left / each)), 1, COUNT_DOWN_FROM);
}

void BackgroundPause::Resume() {
    waitingToGoOn = false;
    world.Clock().paused = pausedBefore;
    world.Service<Audio>().Backend().ResumeAll();
}

}  // namespace engine
