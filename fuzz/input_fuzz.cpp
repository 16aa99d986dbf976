// Fuzzes the --input and --replay readers: whatever the file holds, reading it either refuses
// it with a message or gives events that --record writes and reads back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Replay.h"

namespace {

// The folder is made on the first call only; every later input in the process reuses the same
// run.json path.
const std::string& RecordingPath() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stairhop-fuzz-input-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern needs its own writable
        // buffer and afterwards names the folder.
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern + "/run.json";
    }();
    return path;
}

bool Same(const std::vector<app::InputEvent>& a, const std::vector<app::InputEvent>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Positions are compared exactly, with no tolerance: a coordinate that loses a digit on
        // its way through the file counts as a difference.
        if (a[i].frame != b[i].frame || a[i].type != b[i].type || a[i].key != b[i].key ||
            a[i].position != b[i].position) {
            return false;
        }
    }
    return true;
}

// A refusal is one line that says something.
void CheckMessage(const std::string& error) {
    // A message of exactly 1000 bytes still passes; 1001 aborts.
    if (error.empty() || error.find('\n') != std::string::npos || error.size() > 1000) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Recording recording;
    std::string error;
    // Both readers get the same bytes. What this one accepts is not used further: only its
    // refusals are checked, and the round trip below runs on the script reader's events.
    if (!app::ParseRecording(text, recording, error)) {
        CheckMessage(error);
    }
    std::vector<app::InputEvent> events;
    if (!app::ParseInputScript(text, events, error)) {
        CheckMessage(error);
        return 0;
    }
    app::Recording written;
    // Seed, scene data and frame count stay fixed, since Same compares only the events.
    written.seed = 7;
    written.sceneData = "0123456789abcdef";
    written.frames = 100;
    written.input = events;
    app::Recording read;
    if (!app::WriteRecording(RecordingPath(), written, error) ||
        !app::LoadRecording(RecordingPath(), read, error) || !Same(read.input, events)) {
        std::abort();
    }
    return 0;
}
