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
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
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

// Far beyond an hour of play dragging every frame; a larger file is a mistake that would only
// take memory and time (an --input or --replay of /dev/zero, say).
constexpr std::size_t MAX_INPUT_FILE_BYTES = 32 * 1024 * 1024;

// Parses a script; on failure `error` names the entry and what is wrong with it.
bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error);
// The same for the already parsed list of events.
bool ParseInputEvents(const nlohmann::json& list, std::vector<InputEvent>& events,
                      std::string& error);
// Reads only a regular file of at most MAX_INPUT_FILE_BYTES; `error` starts with the path.
bool LoadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error);

// The problem with a script's text that must stop it before it is parsed (nesting deeper than
// any script needs); empty when there is none.
[[nodiscard]] std::string CheckScriptText(const std::string& text);

// Queues the events on a headless run's scripted pointer, for a window of `windowSize` pixels
// (the drawable of a headless run has the window's size).
void QueueHeadless(const std::vector<InputEvent>& events, glm::ivec2 windowSize,
                   engine::ScriptedPointer& pointer);

// Pushes the events of `frame` onto SDL's event queue as a mouse and keyboard would, so the
// windowed run's own event handling takes them in this frame's poll.
void PushSdlEvents(const std::vector<InputEvent>& events, uint64_t frame, uint32_t windowId);

}  // namespace app
