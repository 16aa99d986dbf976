#pragma once
// Autopilot: plays the gameplay scene as a skilled person would, through the pointer alone.
//
// Every frame, after the frame's input was polled, it looks at the stair the character is
// hopping to, picks the slot worth most (a bonus pickup, then a coin, then another item; never
// an obstacle; the nearest of equals) and drags a virtual finger toward it. It steers only
// while the character is high enough to clear the obstacles of the stair it left, lifts and
// puts the finger down again near the middle before it would leave the screen, and presses the
// screens' buttons (play, restart, skip, an ad's close) a moment after they appear. It reads the
// scene but never writes to it, and it has no randomness of its own, so a seeded run plays the
// same.
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

class Autopilot {
public:
    // Feeds this frame's finger into `input` (positions in drawable pixels, origin bottom left).
    void Feed(engine::World& world, engine::Input& input);

private:
    // A button the autopilot presses once it has been on screen for a moment.
    bool PressButton(engine::World& world, engine::Input& input, glm::ivec2 screen);
    void Steer(engine::World& world, engine::Input& input, glm::ivec2 screen);
    void Lift(engine::Input& input);

    bool fingerDown = false;
    glm::vec2 finger{0.0f};
    // Frames a pressable button has been seen in a row, and the frame of the last tap.
    int buttonSeenFrames = 0;
    uint64_t lastTapFrame = 0;
};

}  // namespace app
