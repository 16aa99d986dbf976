/*
 * Plays back a script of pointer and key events by frame number. The building calls all end in
 * Queue, which keeps the list sorted; on each poll ApplyDue takes the due events off its front and
 * passes them to the World's Input. As hooks, it works either alone or in front of `next`, which
 * then begins the input frame itself.
 */
#include "engine/backends/headless/ScriptedPointer.h"

#include <algorithm>

namespace engine {

// The upper bound places an event behind those of the same frame: a 3 added to frames 1, 3, 3, 5
// lands just before the 5. Tap relies on this to keep its press ahead of its release.
ScriptedPointer& ScriptedPointer::Queue(Event event) {
    const auto after =
        std::upper_bound(events.begin(), events.end(), event.frame,
                         [](uint64_t frame, const Event& queued) { return frame < queued.frame; });
    events.insert(after, event);
    return *this;
}

ScriptedPointer& ScriptedPointer::Press(uint64_t frame, glm::vec2 position) {
    return Queue({frame, Kind::Press, position});
}

ScriptedPointer& ScriptedPointer::Move(uint64_t frame, glm::vec2 position) {
    return Queue({frame, Kind::Move, position});
}

// Queues moves only, so the press and release are separate calls. From x 0 to 100 in 4 frames
// starting at 10, the moves reach 25, 50, 75 and 100 on frames 10 to 13. A count below 1 is taken
// as 1.
ScriptedPointer& ScriptedPointer::Drag(uint64_t frame, glm::vec2 from, glm::vec2 to, int frames) {
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i) {
        Move(frame + uint64_t(i - 1), from + (to - from) * (float(i) / float(steps)));
    }
    return *this;
}

ScriptedPointer& ScriptedPointer::Release(uint64_t frame, glm::vec2 position) {
    return Queue({frame, Kind::Release, position});
}

ScriptedPointer& ScriptedPointer::Tap(uint64_t frame, glm::vec2 position) {
    return Press(frame, position).Release(frame, position);
}

ScriptedPointer& ScriptedPointer::KeyPress(uint64_t frame, Key key) {
    return Queue({frame, Kind::KeyPress, {}, key});
}

ScriptedPointer& ScriptedPointer::KeyRelease(uint64_t frame, Key key) {
    return Queue({frame, Kind::KeyRelease, {}, key});
}

ScriptedPointer& ScriptedPointer::ReleaseAll(uint64_t frame) {
    return Queue({frame, Kind::ReleaseAll});
}

void ScriptedPointer::Apply(const Event& event, Input& input) {
    switch (event.kind) {
        case Kind::Press:
            input.PointerPress(event.position);
            return;
        case Kind::Move:
            input.PointerMove(event.position);
            return;
        case Kind::Release:
            input.PointerRelease(event.position);
            return;
        case Kind::KeyPress:
            input.KeyPress(event.key);
            return;
        case Kind::KeyRelease:
            input.KeyRelease(event.key);
            return;
        case Kind::ReleaseAll:
            input.ReleaseAll();
            return;
    }
}

// For use without another hook that begins the input frame, since it does so itself.
void ScriptedPointer::Poll(World& world) {
    Input& input = world.Service<Input>();
    input.BeginFrame();
    ApplyDue(world);
    input.Feed();
}

void ScriptedPointer::ApplyDue(World& world) {
    Input& input = world.Service<Input>();
    const uint64_t frame = world.Clock().frameCount;
    auto due = events.begin();
    // Because the list is sorted, the first later event ends the scan; comparing with <= also
    // picks up events whose frame has passed.
    while (due != events.end() && due->frame <= frame) {
        Apply(*due, input);
        ++due;
    }
    events.erase(events.begin(), due);
}

void ScriptedPointer::PollInput() {
    if (next) {
        // The frame was begun (and fed) by `next`: the script's events join what it brought.
        next->PollInput();
        ApplyDue(World::Current());
    } else {
        // With no `next`, Poll has to begin and feed the frame.
        Poll(World::Current());
    }
}

// This and the hooks below do nothing without a `next`.
void ScriptedPointer::Render() {
    if (next) {
        next->Render();
    }
}

void ScriptedPointer::EndOfFrame() {
    if (next) {
        next->EndOfFrame();
    }
}

void ScriptedPointer::BeforeSceneUnload() {
    if (next) {
        next->BeforeSceneUnload();
    }
}

}  // namespace engine
