/*
 * Turns a JSON list of pointer and key events into InputEvent values and delivers them either to a
 * headless run's scripted pointer or to SDL's event queue. Text passes a nesting check, then the
 * JSON parser, then ParseEntry for each entry, so the delivery functions can count on frames from
 * 1, coordinates in range and key names SDL knows. Parsing is all or nothing: the first bad entry
 * empties the list and explains itself in the error. Positions stay in window pixels from the top
 * left until delivery, where only the headless path flips them.
 */
#include "app/InputScript.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/ScriptedPointer.h"
#include "engine/backends/sdl_gl/SdlInputMap.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"

namespace app {
namespace {

// The bound applies in both directions, so positions outside the window are allowed. It also keeps
// the later conversion to int within range.
constexpr double MAX_COORDINATE = 100000.0;
// Enough to show a whole entry as written, not a huge one.
constexpr std::size_t QUOTED_CHARS = 160;

// The script's names of the event types.
constexpr std::pair<const char*, InputEvent::Type> TYPES[] = {
    {"press", InputEvent::Type::Press},     {"move", InputEvent::Type::Move},
    {"release", InputEvent::Type::Release}, {"keydown", InputEvent::Type::KeyDown},
    {"keyup", InputEvent::Type::KeyUp},
};

// The match is exact, so "Press" is refused; `type` is left alone when nothing matches.
bool ParseType(const std::string& name, InputEvent::Type& type) {
    for (const auto& [text, value] : TYPES) {
        if (name == text) {
            type = value;
            return true;
        }
    }
    return false;
}

// Separates the events that carry x and y from those that carry a key.
bool IsPointer(InputEvent::Type type) {
    return type == InputEvent::Type::Press || type == InputEvent::Type::Move ||
           type == InputEvent::Type::Release;
}

bool ReadCoordinate(const nlohmann::json& entry, const char* name, float& value,
                    std::string& problem) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_number()) {
        problem = std::string("\"") + name + "\" must be a number of window pixels";
        return false;
    }
    const double v = it->get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The test is made on the double, before the value is narrowed to float.
    if (!(v >= -MAX_COORDINATE && v <= MAX_COORDINATE)) {
        problem = std::string("\"") + name + "\" is out of range";
        return false;
    }
    value = static_cast<float>(v);
    return true;
}

// Fills `event` as it goes, so after a failure it may be half set; ParseInputEvents then drops it.
bool ParseEntry(const nlohmann::json& entry, InputEvent& event, std::string& problem) {
    if (!entry.is_object()) {
        problem =
            "expected an object such as {\"frame\": 1, \"type\": \"press\", \"x\": 0, \"y\": 0}";
        return false;
    }
    auto frame = entry.find("frame");
    // The type is tested before the value is read. A number written as 1.0 is a float to the JSON
    // library and is refused, and one too large for int64_t turns negative in the conversion and
    // fails the comparison.
    if (frame == entry.end() || !frame->is_number_integer() || frame->get<int64_t>() < 1) {
        problem = "\"frame\" must be a whole number from 1";
        return false;
    }
    event.frame = frame->get<uint64_t>();
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string() ||
        !ParseType(type->get<std::string>(), event.type)) {
        problem =
            "\"type\" must be one of \"press\", \"move\", \"release\", \"keydown\", \"keyup\"";
        // Shows the value that was found; a missing "type" has nothing to show.
        if (type != entry.end()) {
            problem += "; found " + engine::JsonPreview(*type, QUOTED_CHARS);
        }
        return false;
    }
    // Pointer events end here and never need a "key". When x is bad, y is not looked at, so the
    // problem names the first fault only.
    if (IsPointer(event.type)) {
        return ReadCoordinate(entry, "x", event.position.x, problem) &&
               ReadCoordinate(entry, "y", event.position.y, problem);
    }
    auto key = entry.find("key");
    if (key == entry.end() || !key->is_string()) {
        problem = "\"key\" must name a key, such as \"Space\"";
        return false;
    }
    event.key = key->get<std::string>();
    // Checked while parsing, so that a misspelled key stops the load with a message instead of
    // being silently ignored during the run.
    if (SDL_GetKeyFromName(event.key.c_str()) == SDLK_UNKNOWN) {
        problem = "no key is named \"" + event.key +
                  "\" (SDL key names: \"Space\", \"Left\", \"Return\", ...)";
        return false;
    }
    return true;
}

}  // namespace

// The reverse lookup in the same table ParseType reads, so a written name can be read back. The
// returned text is a literal and needs no freeing.
const char* TypeName(InputEvent::Type type) {
    for (const auto& [text, value] : TYPES) {
        if (value == type) {
            return text;
        }
    }
    return "";
}

std::string CheckScriptText(const std::string& text) {
    // A nonzero line number means the limit was passed. The three levels needed are a recording's
    // object, its "input" array and an event's object.
    if (const int line = engine::LineNestedDeeperThan(text, engine::MAX_JSON_DEPTH)) {
        return "line " + std::to_string(line) + ": nested more than " +
               std::to_string(engine::MAX_JSON_DEPTH) +
               " levels deep; input events need only three";
    }
    return {};
}

bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events,
                      std::string& error) {
    events.clear();
    // Runs before the parser sees the text, because the depth has to be limited before the nested
    // values are built.
    if (error = CheckScriptText(text); !error.empty()) {
        return false;
    }
    // The last argument turns exceptions off; bad JSON then comes back as a discarded value,
    // tested next.
    const nlohmann::json script = nlohmann::json::parse(text, nullptr, false);
    if (script.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    // A recording (--record) carries its script under "input".
    if (script.is_object() && script.contains("input")) {
        return ParseInputEvents(script["input"], events, error);
    }
    // An object without "input" also gets here and is refused for not being an array.
    return ParseInputEvents(script, events, error);
}

bool ParseInputEvents(const nlohmann::json& list, std::vector<InputEvent>& events,
                      std::string& error) {
    events.clear();
    if (!list.is_array()) {
        error = "expected a JSON array of events";
        return false;
    }
    events.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        InputEvent event;
        std::string problem;
        if (!ParseEntry(list[i], event, problem)) {
            // Entries are counted from 1 in messages, so list[0] is reported as "entry 1".
            error = "entry " + std::to_string(i + 1) + " " +
                    engine::JsonPreview(list[i], QUOTED_CHARS) + ": " + problem;
            // Removes the good entries before the bad one, so a caller cannot play half a script.
            events.clear();
            return false;
        }
        events.push_back(std::move(event));
    }
    return true;
}

bool LoadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error) {
    std::string readError;
    const std::optional<std::string> text =
        engine::ReadFile(path, &readError, MAX_INPUT_FILE_BYTES);
    if (!text) {
        error = path + ": " + readError;
        return false;
    }
    if (!ParseInputScript(*text, events, error)) {
        // The reason from the parser gets the path in front, as the read failure above does.
        error = path + ": " + error;
        return false;
    }
    return true;
}

void QueueHeadless(const std::vector<InputEvent>& events, glm::ivec2 windowSize,
                   engine::ScriptedPointer& pointer) {
    // Only the y axis is turned over: in a window 1280 pixels high, a script's y of 900 becomes
    // 380.
    for (const InputEvent& e : events) {
        // The engine's pointer pixels run up from the bottom edge.
        const glm::vec2 at{e.position.x, static_cast<float>(windowSize.y) - e.position.y};
        switch (e.type) {
            case InputEvent::Type::Press:
                pointer.Press(e.frame, at);
                break;
            case InputEvent::Type::Move:
                pointer.Move(e.frame, at);
                break;
            case InputEvent::Type::Release:
                pointer.Release(e.frame, at);
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                // A valid SDL key that the game has no use for gives no value here and is skipped.
                if (auto key = engine::GameKey(SDL_GetKeyFromName(e.key.c_str()))) {
                    if (e.type == InputEvent::Type::KeyDown) {
                        pointer.KeyPress(e.frame, *key);
                    } else {
                        pointer.KeyRelease(e.frame, *key);
                    }
                }
                break;
        }
    }
}

void PushSdlEvents(const std::vector<InputEvent>& events, uint64_t frame, uint32_t windowId) {
    // Searches the whole list on every call, so the list need not be sorted by frame; events of
    // the same frame are pushed in list order. Calling this twice for one frame would push its
    // events twice.
    for (const InputEvent& e : events) {
        if (e.frame != frame) {
            continue;
        }
        // Zeroed first, so that fields not set below do not hold leftover values.
        SDL_Event event{};
        // SDL's mouse events hold whole pixels, so fractions are cut off: 360.7 becomes 360. SDL
        // also counts y from the top, so no flip is needed.
        const int x = static_cast<int>(e.position.x);
        const int y = static_cast<int>(e.position.y);
        switch (e.type) {
            case InputEvent::Type::Press:
            case InputEvent::Type::Release:
                event.type =
                    e.type == InputEvent::Type::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                event.button.windowID = windowId;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = e.type == InputEvent::Type::Press ? SDL_PRESSED : SDL_RELEASED;
                event.button.clicks = 1;
                event.button.x = x;
                event.button.y = y;
                break;
            case InputEvent::Type::Move:
                event.type = SDL_MOUSEMOTION;
                event.motion.windowID = windowId;
                event.motion.x = x;
                event.motion.y = y;
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp: {
                const SDL_Keycode key = SDL_GetKeyFromName(e.key.c_str());
                event.type = e.type == InputEvent::Type::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.windowID = windowId;
                event.key.state = e.type == InputEvent::Type::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                event.key.keysym.sym = key;
                // The scancode is derived from the keycode, so both describe the same key under
                // the current layout.
                event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                break;
            }
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
    }
}

}  // namespace app
