#pragma once
// --record FILE and --replay FILE: a run kept as its seed, the scene data it ran on and every
// input event that reached the game, and played again frame for frame.
//
// A recording is the --input script of the run with what makes it repeatable beside it:
//   {"seed": 7, "sceneData": "9f3c...", "frames": 3000, "scene": "Character",
//    "autostart": false, "input": [{"frame": 41, "type": "press", "x": 360, "y": 768}, ...]}
// A replay starts in the recording's scene, started as it was. Recordings made before the
// scene and the start were kept read as the gameplay scene, started as the command line says.
// ("input" in the --input format, so --input FILE takes a recording too). The events are what
// the game received, whoever gave them (a person, the autopilot, a script). A headless replay
// steps the same fixed frames and so reaches the same score, coins and report; a windowed run's
// steps follow the wall clock, so its recording replays its input but not its timing. Start the
// replay from the same stored progress as the recording (a fresh --data-dir for both, say).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/input/Input.h"

namespace app {

struct Recording {
    uint32_t seed = 0;
    std::string sceneData;
    long frames = 0;
    std::vector<InputEvent> input;
    std::string scene = "Gameplay";
    // Whether the run began at once (--autostart); unknown in older recordings.
    std::optional<bool> autostart;
};

// A digest of every scene data file in `folder` (names and bytes), as hex text.
[[nodiscard]] std::string SceneDataHash(const std::string& folder);

// The fed events as --input events in window pixels from the top-left corner of a drawable
// `screenHeight` pixels high.
[[nodiscard]] std::vector<InputEvent> ScriptOf(const std::vector<engine::Input::FedEvent>& fed,
                                               int screenHeight);

[[nodiscard]] bool WriteRecording(const std::string& path, const Recording& recording,
                                  std::string& error);
// Reads only a regular file of at most MAX_INPUT_FILE_BYTES; `error` starts with the path.
[[nodiscard]] bool LoadRecording(const std::string& path, Recording& recording, std::string& error);
// The same for a recording's text.
[[nodiscard]] bool ParseRecording(const std::string& text, Recording& recording,
                                  std::string& error);

}  // namespace app
