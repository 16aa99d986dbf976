#pragma once
// --input FILE: a scripted player. The file is a JSON array of events, each applied at the start
// of its frame (frames counted from 1) through the same input path a person's mouse and
// keyboard take:
//
//   [{"frame": 30, "type": "press", "x": 360, "y": 900},
//    {"frame": 31, "type": "release", "x": 360, "y": 900},
//    {"frame": 90, "type": "keydown", "key": "Space"}]
//
// "press", "move" and "release" are the primary pointer at x, y in window pixels from the
// top-left corner; "keydown" and "keyup" name a key as SDL does ("Space", "Left", "Return").
// Keys the game does not use are accepted and do nothing, as on a real keyboard.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class ScriptedPointer;
}

namespace app {

struct InputEvent {
    enum class Type { Press, Move, Release, KeyDown, KeyUp };
    uint64_t frame = 1;
    Type type = Type::Press;
    glm::vec2 position{0.0f};  // window pixels, from the top-left corner
    std::string key;           // SDL key name
};

// The script's name of an event type ("press", "keydown", ...).
[[nodiscard]] const char* TypeName(InputEvent::Type type);

// Parses a script; on failure `error` names the entry and what is wrong with it.
bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error);
bool LoadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error);

// Queues the events on a headless run's scripted pointer, for a window of `windowSize` pixels
// (the drawable of a headless run has the window's size).
void QueueHeadless(const std::vector<InputEvent>& events, glm::ivec2 windowSize,
                   engine::ScriptedPointer& pointer);

// Pushes the events of `frame` onto SDL's event queue as a mouse and keyboard would, so the
// windowed run's own event handling takes them in this frame's poll.
void PushSdlEvents(const std::vector<InputEvent>& events, uint64_t frame, uint32_t windowId);

}  // namespace app
