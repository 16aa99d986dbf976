#pragma once
// Input: the primary pointer (the first touch or the left mouse button) and the keyboard, as
// they stand in the current frame.
//
// The poll step of each frame (FrameHooks::PollInput) calls BeginFrame, which clears the last
// frame's edges, then feeds the events that arrived since (PointerPress, PointerMove, ...).
// The game reads the state through the static accessors, which act on the current World's
// Input service. Pressed and released are true only in the frame in which the change happened.
// Held is the button's state after the poll: true from the frame of the press up to the frame
// before the release. A press and a release between the same two frames read as pressed and
// released, and not held, in that frame. Keys work alike (a repeated press while held is no
// new press).
//
// Pointer positions are in drawable pixels with the origin at the bottom left (as Camera's
// screen points); backends flip their top-left y when they feed.
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class Key { Left, Right, Up, Down, Space, Enter, Escape, Count };

class Input final : public WorldService {
public:
    // The current World's input.
    [[nodiscard]] static Input& Current();

    // Reads of the current frame.
    [[nodiscard]] static bool GetPointerDown();  // pressed in this frame
    [[nodiscard]] static bool GetPointer();      // held after this frame's poll
    [[nodiscard]] static bool GetPointerUp();    // released in this frame
    [[nodiscard]] static glm::vec2 PointerPosition();
    [[nodiscard]] static bool GetKey(Key key);
    [[nodiscard]] static bool GetKeyDown(Key key);

    // Feeding, by backends and scripted tests. BeginFrame clears the previous frame's edges.
    void BeginFrame();
    void PointerPress(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerRelease(glm::vec2 position);
    void KeyPress(Key key);
    void KeyRelease(Key key);
    // Focus lost: every held button and key is let go (a held pointer reads as released).
    void ReleaseAll();

    // Input that a program feeds as a player would (the autopilot, an input script): backends
    // call Feed after their own events of the frame, so it reaches the game by the same path.
    using Feeder = std::function<void(Input&)>;
    // What reached the input, as it was fed (for --record): the pointer in drawable pixels with
    // the origin at the bottom left, frames as Time::FrameCount() reads during the feed.
    struct FedEvent {
        enum class Kind { Press, Move, Release, KeyDown, KeyUp };
        uint64_t frame = 0;
        Kind kind = Kind::Press;
        glm::vec2 position{0.0f};
        Key key = Key::Space;
    };
    // Appends every event fed from now on to `out` (nullptr: stops).
    void RecordInto(std::vector<FedEvent>* out) { recording = out; }
    void SetFeeder(Feeder newFeeder) { feeder = std::move(newFeeder); }
    void Feed() {
        if (feeder) {
            feeder(*this);
        }
    }

    // Whether coming back to the window (after it lost the focus, was minimized or went to
    // the background) holds the game until the player goes on, and then counts down before
    // the world steps again. The game sets it while play is under way, where a step taken
    // before the player is ready costs them; off (menus, the default), the game goes on as
    // soon as the window is back and the first press is the game's.
    void SetHoldOnReturn(bool on) { holdOnReturn = on; }
    [[nodiscard]] bool HoldOnReturn() const { return holdOnReturn; }

    [[nodiscard]] bool PointerDown() const { return pointerDown; }
    [[nodiscard]] bool PointerHeld() const { return pointerHeld; }
    [[nodiscard]] bool PointerUp() const { return pointerUp; }
    [[nodiscard]] glm::vec2 Position() const { return position; }
    [[nodiscard]] bool KeyHeld(Key key) const { return keys[Index(key)]; }
    [[nodiscard]] bool KeyPressed(Key key) const { return keysDown[Index(key)]; }

private:
    static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    bool holdOnReturn = false;
    bool pointerDown = false;
    bool pointerHeld = false;
    bool pointerUp = false;
    glm::vec2 position{0.0f};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown{};
    void Note(FedEvent::Kind kind, glm::vec2 at, Key key = Key::Space);

    Feeder feeder;
    std::vector<FedEvent>* recording = nullptr;
};

}  // namespace engine
