#pragma once
// ScriptedPointer: pointer and key events queued for given frames and fed to a World's Input in
// the poll step, so tests and headless runs can tap, drag and press keys.
//
// A frame is named by the value Time::FrameCount() has during its Step: a World's first Step is
// frame 1, and the next Step of `world` is world.Clock().frameCount + 1. Events queued for a
// frame that has already passed are fed at the next poll, in the order they were queued.
//
// Either install it as the World's hooks; it forwards every hook to `next` (whose PollInput runs
// first and begins the input frame; the script's events join whatever `next` fed):
//     ScriptedPointer pointer;
//     world.SetHooks(&pointer);
//     pointer.Press(1, {360, 640}).Drag(2, {360, 640}, {500, 640}, 10).Release(11, {500, 640});
// or call pointer.Poll(world) from the PollInput of hooks of your own.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class ScriptedPointer final : public FrameHooks {
public:
    explicit ScriptedPointer(FrameHooks* next = nullptr) : next(next) {}

    // Positions are in drawable pixels, origin at the bottom left.
    ScriptedPointer& Press(uint64_t frame, glm::vec2 position);
    ScriptedPointer& Move(uint64_t frame, glm::vec2 position);
    // Moves in `frames` equal steps, one per frame from `frame` on, reaching `to` in the last.
    ScriptedPointer& Drag(uint64_t frame, glm::vec2 from, glm::vec2 to, int frames);
    ScriptedPointer& Release(uint64_t frame, glm::vec2 position);
    // A press and its release between the same two frames.
    ScriptedPointer& Tap(uint64_t frame, glm::vec2 position);
    ScriptedPointer& KeyPress(uint64_t frame, Key key);
    ScriptedPointer& KeyRelease(uint64_t frame, Key key);
    // Focus lost: everything held is let go.
    ScriptedPointer& ReleaseAll(uint64_t frame);

    // Starts the World's input frame (Input::BeginFrame), feeds the events that are due, then
    // the Input's own feeder.
    void Poll(World& world);
    [[nodiscard]] bool Done() const { return events.empty(); }

    void PollInput() override;
    void Render() override;
    void EndOfFrame() override;
    void BeforeSceneUnload() override;

private:
    enum class Kind { Press, Move, Release, KeyPress, KeyRelease, ReleaseAll };
    struct Event {
        uint64_t frame;
        Kind kind;
        glm::vec2 position{0.0f};
        Key key = Key::Space;
    };

    ScriptedPointer& Queue(Event event);
    // Feeds the events that are due into the frame begun already.
    void ApplyDue(World& world);
    static void Apply(const Event& event, Input& input);

    FrameHooks* next;
    std::vector<Event> events;  // sorted by frame, queue order within a frame
};

}  // namespace engine
