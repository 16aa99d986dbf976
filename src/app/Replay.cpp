/*
 * Writes a run to a JSON file and reads it back, and computes the digest that identifies the scene
 * data it ran on. On the way out, ScriptOf turns the events the game received into script events
 * and WriteRecording stores them with the seed, digest, frame count and scene. On the way in,
 * LoadRecording reads the text and ParseRecording checks the surrounding fields before handing the
 * event list to ParseInputEvents. The two directions have to agree on field names, key names and
 * the direction of y, or a recording would not replay as it was made.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/SceneData.h"
#include "engine/platform/Files.h"

namespace app {
namespace {

// 64-bit FNV-1a: small, stable across machines and builds, enough to tell data files apart.
constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
// Changing either constant changes every digest, so those stored in existing recordings would no
// longer match the same data.
constexpr uint64_t FNV_PRIME = 1099511628211ull;

void Mix(uint64_t& hash, std::string_view bytes) {
    // The bytes are taken as unsigned char because a negative char would be sign-extended and flip
    // the upper bits of the hash. The multiplication wraps modulo 2^64, which is well defined for
    // uint64_t.
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * FNV_PRIME;
    }
    // The length too, so that "ab" + "c" and "a" + "bc" differ.
    hash = (hash ^ bytes.size()) * FNV_PRIME;
}

// The SDL name of each key the game reads, as --input names them.
const char* KeyName(engine::Key key) {
    // The names must be ones SDL_GetKeyFromName accepts, since ParseEntry checks them when the
    // recording is read; that is why Enter is written as "Return". Escape shares the final return
    // with Count, which is no key of its own.
    switch (key) {
        case engine::Key::Left:
            return "Left";
        case engine::Key::Right:
            return "Right";
        case engine::Key::Up:
            return "Up";
        case engine::Key::Down:
            return "Down";
        case engine::Key::Space:
            return "Space";
        case engine::Key::Enter:
            return "Return";
        case engine::Key::Escape:
        case engine::Key::Count:
            break;
    }
    return "Escape";
}

}  // namespace

// Looks only at the folder itself, not at its subfolders. When the folder cannot be opened the
// loop does not run, and the result is the digest of no files.
std::string SceneDataHash(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Stepped by hand: the range form throws when a step fails, which nothing here would catch.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // The order in which a directory is listed is unspecified, and the hash depends on order;
    // without the sort, equal folders could give different digests.
    std::sort(files.begin(), files.end());
    uint64_t hash = FNV_OFFSET;
    for (const auto& file : files) {
        // Only the file name goes in, so the same data in another folder gives the same digest,
        // while a renamed file changes it. A file that cannot be read, or is over the cap, counts
        // as empty content.
        Mix(hash, file.filename().string());
        // A file beyond the loader's cap is refused when its scene loads; reading it whole here
        // first would only take the memory it claims.
        Mix(hash, engine::ReadFile(file.string(), nullptr, engine::MAX_SCENE_FILE_BYTES)
                      .value_or(std::string()));
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Undoes the flip that QueueHeadless makes, so a recorded event returns to the same place when the
// replay's window has the same height.
std::vector<InputEvent> ScriptOf(const std::vector<engine::Input::FedEvent>& fed,
                                 int screenHeight) {
    using Kind = engine::Input::FedEvent::Kind;
    std::vector<InputEvent> script;
    script.reserve(fed.size());
    for (const auto& e : fed) {
        InputEvent event;
        // ParseEntry refuses frames below 1, so an event fed at frame 0 is moved to frame 1 to
        // keep the recording readable.
        event.frame = std::max<uint64_t>(1, e.frame);
        // With a screen 1280 pixels high, an engine y of 380 is written as 900.
        event.position = {e.position.x, static_cast<float>(screenHeight) - e.position.y};
        switch (e.kind) {
            case Kind::Press:
                event.type = InputEvent::Type::Press;
                break;
            case Kind::Move:
                event.type = InputEvent::Type::Move;
                break;
            case Kind::Release:
                event.type = InputEvent::Type::Release;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                event.type =
                    e.kind == Kind::KeyDown ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                event.key = KeyName(e.key);
                break;
        }
        script.push_back(std::move(event));
    }
    return script;
}

bool WriteRecording(const std::string& path, const Recording& recording, std::string& error) {
    nlohmann::json input = nlohmann::json::array();
    for (const InputEvent& e : recording.input) {
        nlohmann::json entry = {{"frame", e.frame}, {"type", TypeName(e.type)}};
        // Writes just the fields ParseEntry will ask for: a key name for keys, a position for the
        // pointer.
        if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) {
            entry["key"] = e.key;
        } else {
            entry["x"] = e.position.x;
            entry["y"] = e.position.y;
        }
        input.push_back(std::move(entry));
    }
    nlohmann::json file = {{"seed", recording.seed},
                           {"sceneData", recording.sceneData},
                           {"frames", recording.frames},
                           {"scene", recording.scene},
                           {"input", std::move(input)}};
    // An unknown start is left out rather than written as false, so reading the file gives an
    // empty value again.
    if (recording.autostart) {
        file["autostart"] = *recording.autostart;
    }
    // The 1 indents the JSON by one space per level, which puts each field on its own line.
    const engine::WriteResult written = engine::WriteFileAtomic(path, file.dump(1) + "\n");
    if (!written.ok) {
        error = "could not write the recording " + path + ": " + written.error;
    }
    return written.ok;
}

// Shares the size cap of input scripts, as the event list makes up the bulk of a recording.
bool LoadRecording(const std::string& path, Recording& recording, std::string& error) {
    std::string readError;
    const std::optional<std::string> text =
        engine::ReadFile(path, &readError, MAX_INPUT_FILE_BYTES);
    if (!text) {
        error = path + ": " + readError;
        return false;
    }
    if (!ParseRecording(*text, recording, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ParseRecording(const std::string& text, Recording& recording, std::string& error) {
    // The same nesting check as for scripts, and again made before the parser runs.
    if (error = CheckScriptText(text); !error.empty()) {
        return false;
    }
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = "not a recording (expected a JSON object made by --record)";
        return false;
    }
    const auto seed = file.find("seed");
    const auto data = file.find("sceneData");
    const auto frames = file.find("frames");
    const auto input = file.find("input");
    // Each type test stands before the read that depends on it. The seed must fit the 32 bits it
    // is stored in, and the limit on frames keeps the count within a long even where that has 32
    // bits. Negative numbers and numbers with a fraction are not unsigned to the JSON library, so
    // both are refused.
    if (seed == file.end() || !seed->is_number_unsigned() || seed->get<uint64_t>() > UINT32_MAX ||
        data == file.end() || !data->is_string() || frames == file.end() ||
        !frames->is_number_unsigned() || frames->get<uint64_t>() > INT32_MAX ||
        input == file.end() || !input->is_array()) {
        error =
            "not a recording (expected \"seed\", \"sceneData\", \"frames\" and \"input\" as "
            "--record writes them)";
        return false;
    }
    const auto scene = file.find("scene");
    const auto autostart = file.find("autostart");
    // These two fields may be missing, but if present they must have the right type, and an empty
    // scene name is refused.
    if ((scene != file.end() &&
         (!scene->is_string() || scene->get_ref<const std::string&>().empty())) ||
        (autostart != file.end() && !autostart->is_boolean())) {
        error = "not a recording (\"scene\" must name a scene and \"autostart\" be true or false)";
        return false;
    }
    // Assigned only once the checks above have passed. A bad input entry can still fail the call
    // below after these are set, so `recording` is to be used only when the result is true.
    recording.seed = seed->get<uint32_t>();
    recording.sceneData = data->get<std::string>();
    recording.frames = frames->get<long>();
    recording.scene = scene != file.end() ? scene->get<std::string>() : "Gameplay";
    // Assigned in either case, so a value left in a reused Recording does not survive.
    recording.autostart =
        autostart != file.end() ? std::optional<bool>(autostart->get<bool>()) : std::nullopt;
    return ParseInputEvents(*input, recording.input, error);
}

}  // namespace app
