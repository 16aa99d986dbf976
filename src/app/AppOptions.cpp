/*
 * Turns the command line into an AppOptions, or into an exit code with a text to print. CLI11
 * first splits the arguments, writing flags and plain strings straight into the options, while the
 * window size and the two counts land in a TextValues as text. A chain of checks then converts
 * those texts, loads the input script and looks for values that cannot go together, stopping at
 * the first problem. A bad option ends as code 2 with a message in err, help as code 0 with its
 * text in out; on success the exit code stays unset.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/core/SceneData.h"
#include "engine/platform/Files.h"

namespace app {

namespace {
// Ten seconds of play at the headless step of 1/60 s: 600 / 60 = 10.
constexpr int HEADLESS_DEFAULT_FRAMES = 600;

// A plain decimal count in [0, max]: no sign, no hexadecimal, no exponent, and a message that
// says so in words instead of a range of 309 digits.
std::optional<int64_t> ParseCount(const std::string& text, int64_t max) {
    // The characters are checked first because std::stoll alone would skip leading spaces, accept
    // a sign and stop quietly at a letter, reading '12abc' as 12.
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int64_t value = std::stoll(text);
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

// "WxH" with 2 to 5 digits on each side, such as "720x1280".
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    // Five digits give at most 99999, which fits an int. '00' passes here as 0 and is refused by
    // the minimum in ReadWindow.
    const auto side = [](std::string_view digits, int& value) {
        if (digits.size() < 2 || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        value = 0;
        for (const char c : digits) {
            value = value * 10 + (c - '0');
        }
        return true;
    };
    // Splits at the first x, so '720x1280x2' leaves '1280x2' on the right, which fails on its
    // letter. A text ending in x leaves an empty right side, which is too short.
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && side(text.substr(0, x), width) &&
           side(text.substr(x + 1), height);
}

// The words for an option's kind of value (its name in --help), for the message when it is
// given empty.
std::string ValueWords(const CLI::Option& option) {
    // The names compared here are those DeclareOptions sets; NAME and WxH have no words of their
    // own and fall to 'a value'.
    const std::string kind = option.get_type_name();
    return kind == "DIR"    ? "a folder name"
           : kind == "FILE" ? "a file name"
           : kind == "N"    ? "a whole number"
                            : "a value";
}

// The option given more than once, when one was: CLI11's own message counts arguments.
const CLI::Option* RepeatedOption(const CLI::App& cli) {
    for (const CLI::Option* option : cli.get_options()) {
        // A flag has a type size of 0 and is passed over, so giving one twice is not told as a
        // repeat.
        if (option->get_type_size() != 0 && option->count() > 1) {
            return option;
        }
    }
    return nullptr;
}
// The option values read as text first, so their messages can say what was wrong in words.
struct TextValues {
    std::string window;
    std::string frames;
    std::string seed;
};

// CLI11 keeps references to the fields of o and text and fills them during the parse, so both must
// still be alive then. An option that is not given leaves its field at the default.
void DeclareOptions(CLI::App& cli, AppOptions& o, TextValues& text) {
    cli.name("stairhop");
    cli.add_flag("--headless", o.headless,
                 "Run without a window, audio or input, at a fixed step of 1/60 s");
    cli.add_option("--frames", text.frames, "Stop after this many frames (0: until closed)")
        ->type_name("N");
    cli.add_option("--seed", text.seed, "Seed of the random source (default: from the clock)")
        ->type_name("N");
    cli.add_option("--scene", o.scene, "Scene to start in: Gameplay, Character or Gallery")
        ->type_name("NAME");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for saved progress (default: $XDG_DATA_HOME/stairhop)")
        ->type_name("DIR");
    cli.add_option("--scene-data", o.sceneDataDir,
                   "Folder of scene data files to use instead of the game's own")
        ->type_name("DIR");
    cli.add_option("--report", o.reportFile, "Write a JSON summary of the run to this file")
        ->type_name("FILE");
    cli.add_option("--screenshot", o.screenshotFile,
                   "Save the last frame as a PNG (renders offscreen when there is no display)")
        ->type_name("FILE");
    cli.add_option("--window", text.window, "Window size in pixels, WxH (default 720x1280)")
        ->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_flag("--autostart", o.autostart, "Start a run at once, as the play button would");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the autopilot play: it steers and presses the buttons with the pointer");
    cli.add_option("--record", o.recordFile,
                   "Write the run's seed, scene data digest and input to this file at exit")
        ->type_name("FILE");
    cli.add_option("--replay", o.replayFile,
                   "Play a recording made by --record again (same seed, input and frames)")
        ->type_name("FILE");
    cli.add_option("--input", o.inputFile,
                   "Replay a JSON array of input events, e.g. [{\"frame\": 10, \"type\": "
                   "\"press\", \"x\": 360, \"y\": 940}] (x, y: window pixels from the top left)")
        ->type_name("FILE");
    cli.add_option("--ads", o.ads, "Ad network: local (house ads, default) or off (no ads)")
        ->check(CLI::IsMember({"local", "off"}));
    cli.add_flag("--uncapped", o.uncapped,
                 "Benchmark: no vsync and no 60 fps cap (the game runs faster than real time)");
    cli.add_flag("--fixed-step", o.fixedStep,
                 "Benchmark: step the game by 1/60 s a frame however long it took, so a seed "
                 "draws the same frames every run (to compare pictures)");
}

// Runs CLI11 over the arguments; the exit code when the program should stop at once (help
// printed, or an option it cannot parse).
std::optional<int> ParseArguments(CLI::App& cli, const std::vector<std::string>& args,
                                  std::string& out, std::string& err) {
    // CLI11's vector overload takes the arguments last first and without the program name:
    // {stairhop, --seed, 7} becomes {7, --seed}. args must hold at least the program name, since
    // the range ends one before rend().
    std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so its handler has to stand first, or --help would
        // end as an error with code 2.
        out = cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        const CLI::Option* repeated = RepeatedOption(cli);
        const std::string what = repeated ? repeated->get_name() + " was given " +
                                                std::to_string(repeated->count()) +
                                                " times; give it once"
                                          : std::string(e.what());
        err = "stairhop: " + what + "\nRun 'stairhop --help' for the options.\n";
        return 2;
    }
    return std::nullopt;
}

// Each check below gives the problem it finds in one line, or nothing.

// An empty value would silently count as not given: an empty --data-dir as the real progress,
// an empty --report as no report.
std::string EmptyValueProblem(const CLI::App& cli) {
    // Asks the parser and not the option fields, since an empty field looks the same whether the
    // option was left out or given as an empty text.
    for (const CLI::Option* option : cli.get_options()) {
        const std::vector<std::string>& values = option->results();
        if (option->get_type_size() != 0 && option->count() > 0 && !values.empty() &&
            values.front().empty()) {
            return option->get_name() + ": expected " + ValueWords(*option) +
                   ", found an empty one";
        }
    }
    return {};
}

// An empty text here can only mean the option was not given, because EmptyValueProblem ran before.
// The limits passed to ParseCount make the narrowing casts lossless: --frames 2147483647 is
// stored, 2147483648 is refused.
std::string ReadCounts(const TextValues& text, AppOptions& o) {
    if (!text.frames.empty()) {
        const std::optional<int64_t> count = ParseCount(text.frames, INT32_MAX);
        if (!count) {
            return "--frames: expected a whole number of frames from 0 to " +
                   std::to_string(INT32_MAX) + " (0: until the window closes), found '" +
                   text.frames.substr(0, 40) + "'";
        }
        o.frames = static_cast<int>(*count);
    }
    if (!text.seed.empty()) {
        const std::optional<int64_t> value = ParseCount(text.seed, UINT32_MAX);
        if (!value) {
            return "--seed: expected a whole number from 0 to " + std::to_string(UINT32_MAX) +
                   ", found '" + text.seed.substr(0, 40) + "'";
        }
        o.seed = static_cast<uint32_t>(*value);
        // Tells --seed 0 from no seed at all, as both leave seed at 0.
        o.seedGiven = true;
    }
    return {};
}

// SceneDataFolderProblem's text is put after the quoted folder name, and an empty one means no
// problem. Without --scene-data it is not called.
std::string SceneDataProblem(const AppOptions& o) {
    const std::string problem =
        o.sceneDataDir.empty() ? "" : engine::SceneDataFolderProblem(o.sceneDataDir);
    return problem.empty() ? problem
                           : "--scene-data: '" + o.sceneDataDir.substr(0, 200) + "' " + problem;
}

// The size goes straight into o, so a failed check can leave a side changed; the options then come
// back with exit code 2.
std::string ReadWindow(const TextValues& text, AppOptions& o) {
    if (text.window.empty()) {
        return {};
    }
    if (!ParseWindowSize(text.window, o.windowWidth, o.windowHeight)) {
        return "--window: expected WxH such as 720x1280, found '" + text.window + "'";
    }
    // Two digits can still be too small: 63x1280 parses and is refused here, 64x64 passes.
    if (o.windowWidth < 64 || o.windowHeight < 64) {
        return "--window: each side must be at least 64 pixels";
    }
    return {};
}

std::string OutputProblem(const AppOptions& o) {
    if (o.headless && !o.screenshotFile.empty()) {
        // A headless run draws nothing, so its "screenshot" would be an empty picture.
        return "--screenshot needs real rendering; drop --headless (without a display the frame "
               "is rendered offscreen)";
    }
    // Two outputs on one file: the one written last would silently replace the other.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--report", &o.reportFile},
        {"--record", &o.recordFile},
        {"--screenshot", &o.screenshotFile}};
    for (size_t i = 0; i < std::size(outputs); ++i) {
        for (size_t j = i + 1; j < std::size(outputs); ++j) {
            const std::string& a = *outputs[i].second;
            const std::string& b = *outputs[j].second;
            // Outputs that were not asked for are empty and must not count as sharing a file.
            if (!a.empty() && !b.empty() && engine::SameFile(a, b)) {
                return std::string(outputs[i].first) + " and " + outputs[j].first + " both name " +
                       b.substr(0, 200) + "; give each its own file";
            }
        }
    }
    return {};
}

// The match is exact, so 'gameplay' does not find 'Gameplay'. The default scene is checked too, so
// sceneNames has to contain it for a command line without --scene.
std::string SceneProblem(const AppOptions& o, const std::vector<std::string>& sceneNames) {
    if (std::find(sceneNames.begin(), sceneNames.end(), o.scene) != sceneNames.end()) {
        return {};
    }
    std::string known;
    for (const auto& name : sceneNames) {
        known += (known.empty() ? "" : ", ") + name;
    }
    return "--scene: no scene named '" + o.scene + "' (known: " + known + ")";
}

// The clash with --replay is settled before the script is read; otherwise the script's events are
// loaded into o.inputEvents here.
std::string ReadInput(AppOptions& o) {
    if (!o.replayFile.empty() && (!o.inputFile.empty() || o.autoplay)) {
        return "--replay plays the recorded input; it cannot be combined with --input or "
               "--autoplay";
    }
    std::string error;
    if (!o.inputFile.empty() && !LoadInputScript(o.inputFile, o.inputEvents, error)) {
        return "--input: " + error;
    }
    return {};
}

// The checks in the order they are told: the first problem found is the one the user sees, and
// the later checks do not run.
std::string FirstProblem(const CLI::App& cli, const TextValues& text,
                         const std::vector<std::string>& sceneNames, AppOptions& o) {
    // This check has to lead, as the readers after it take an empty text for an option not given.
    // ReadCounts, ReadWindow and ReadInput also store values in o, so o is complete only once the
    // whole chain has passed.
    std::string problem = EmptyValueProblem(cli);
    problem = problem.empty() ? ReadCounts(text, o) : problem;
    problem = problem.empty() ? SceneDataProblem(o) : problem;
    problem = problem.empty() ? ReadWindow(text, o) : problem;
    problem = problem.empty() ? OutputProblem(o) : problem;
    problem = problem.empty() ? SceneProblem(o, sceneNames) : problem;
    problem = problem.empty() ? ReadInput(o) : problem;
    return problem;
}

}  // namespace

// The options are meant for use only when exitCode is unset; out and err are then left untouched.
ParseResult ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& sceneNames, std::string& out,
                             std::string& err) {
    ParseResult result;
    AppOptions& o = result.options;
    CLI::App cli{"stairhop: hop up an endless staircase. Drag (or hold the arrow keys) to steer."};
    TextValues text;
    DeclareOptions(cli, o, text);
    result.exitCode = ParseArguments(cli, args, out, err);
    // Tests whether a code is set, not its value, so help with code 0 stops here too.
    if (result.exitCode) {
        return result;
    }
    if (const std::string problem = FirstProblem(cli, text, sceneNames, o); !problem.empty()) {
        err = "stairhop: " + problem + "\n";
        result.exitCode = 2;
        return result;
    }
    // A replay runs as many frames as its recording unless told otherwise.
    if (o.headless && o.frames == 0 && o.replayFile.empty()) {
        // A headless run has no window to close, so 0 would name no end. An explicit --frames 0
        // becomes 600 as well, since it looks the same here.
        o.frames = HEADLESS_DEFAULT_FRAMES;
    }
    return result;
}

}  // namespace app
