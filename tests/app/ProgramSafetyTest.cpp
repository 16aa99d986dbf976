// The program as a careless or hostile user runs it: two copies on one folder, outputs aimed at
// the game's own files, signals in the middle of a run, a final save that cannot happen, and
// designer files that try to break the loader.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/StopSignal.h"
#include "scenes/Scenes.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::ExitStatusOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::WriteText;

// Compared byte for byte after a refused run, so even a rewrite with equal values but another
// layout would be noticed.
const std::string SAVED =
    "{\"BESTSCORE\": {\"type\": \"int\", \"value\": 55},\n"
    " \"VELMORO_COINS\": {\"type\": \"int\", \"value\": 39}}\n";

// The list is complete as it stands, and callers append further options at its end.
std::vector<std::string> Headless(const std::string& data, int frames) {
    return {"stairhop", "--headless",           "--autostart", "--seed", "3",
            "--frames", std::to_string(frames), "--data-dir",  data};
}

// A child whose error lines come through a pipe: a pipe is not limited by RLIMIT_FSIZE, and
// the test can wait for a line while the child runs.
struct ChildWithErrors {
    pid_t pid = 0;
    int errors = -1;
    std::string said;

    // Reads what the child said until `text` shows up or it closes its end; true when it did.
    bool ReadUntil(const std::string& text) {
        char buffer[4096];
        while (said.find(text) == std::string::npos) {
            const ssize_t got = read(errors, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            said.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }

    // Reads the rest and waits for the child; gives its exit status.
    int Finish() {
        char buffer[4096];
        for (ssize_t got = 0; (got = read(errors, buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<size_t>(got));
        }
        close(errors);
        return ExitStatusOf(pid);
    }
};

ChildWithErrors StartChild(const std::function<int()>& body) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::fflush(nullptr);
    ChildWithErrors child;
    child.pid = fork();
    if (child.pid == 0) {
        close(ends[0]);
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
        _exit(body());
    }
    close(ends[1]);
    child.errors = ends[0];
    return child;
}

TEST(ProgramSafety, TheDesignerDataIsFoundBesideTheProgram) {
    // The test programs live in the build folder, beside its data/ link, like the game.
    char exe[4096];
    // The call does not add a terminating zero, so the returned size has to be used as the length
    // when the string is built.
    const ssize_t size = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(size, 0);
    const std::string folder = std::filesystem::path(std::string(exe, size)).parent_path();
    EXPECT_EQ(engine::SceneManager::FolderBesideProgram(), folder + "/data/scenes");
    EXPECT_TRUE(std::filesystem::exists(folder + "/data/scenes/Gameplay.json"));
}

TEST(ProgramSafety, ASecondCopyOnTheSameFolderStopsBeforeTouchingIt) {
    TempFolder folder;
    WriteText(folder.Path() + "/prefs.json", SAVED);
    std::string error;
    const engine::FolderLock first = engine::FolderLock::Acquire(folder.Path(), error);
    ASSERT_TRUE(first.Held()) << error;

    engine::LogCapture log;
    EXPECT_EQ(app::RunApp(Headless(folder.Path(), 600)), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("in use"));
    EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("process " + std::to_string(getpid())));
    EXPECT_EQ(ReadText(folder.Path() + "/prefs.json"), SAVED);
}

TEST(ProgramSafety, OutputsAimedAtTheGamesOwnFilesAreRefused) {
    TempFolder folder;
    const std::string data = folder.Path() + "/data";
    std::filesystem::create_directory(data);
    WriteText(data + "/prefs.json", SAVED);
    std::filesystem::create_symlink(data + "/prefs.json", folder.Path() + "/report-link.json");
    const std::vector<std::vector<std::string>> extras = {
        {"--report", data + "/prefs.json"},
        {"--report", data + "/./prefs.json"},
        {"--report", folder.Path() + "/report-link.json"},
        {"--report", data + "/" + engine::FolderLock::FILE_NAME},
    };
    for (const auto& extra : extras) {
        SCOPED_TRACE(extra[1]);
        std::vector<std::string> args = Headless(data, 60);
        args.insert(args.end(), extra.begin(), extra.end());
        engine::LogCapture log;
        EXPECT_EQ(app::RunApp(args), 2);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].message, HasSubstr("the game's own"));
        EXPECT_EQ(ReadText(data + "/prefs.json"), SAVED);
    }
}

TEST(ProgramSafety, TheReportIsWrittenAfterTheFinalSave) {
    TempFolder folder;
    const std::string report = folder.Path() + "/report.json";
    std::vector<std::string> args = Headless(folder.Path() + "/data", 900);
    args.insert(args.end(), {"--report", report});
    ASSERT_EQ(app::RunApp(args), 0);
    const auto written = nlohmann::json::parse(ReadText(report));
    // What the report says is on disk already.
    const auto storedOpened = engine::PrefsStore::Open(folder.Path() + "/data");
    engine::PrefsStore& stored = *storedOpened;
    EXPECT_EQ(stored.GetInt("BESTSCORE"), written["bestScore"].get<int>());
}

// The status is 128 plus the signal number: 128 + 15 = 143 for SIGTERM and 128 + 2 = 130 for
// SIGINT. StatusOf gives the same numbers for a child killed outright, so it takes the report and
// the save to prove an orderly end.
struct SignalCase {
    int signal;
    int status;
};

TEST(ProgramSafety, StopSignalsEndAHeadlessRunAfterSavingAndReporting) {
    for (const SignalCase c :
         {SignalCase{SIGTERM, 143}, SignalCase{SIGINT, 130}, SignalCase{SIGHUP, 129}}) {
        SCOPED_TRACE(c.signal);
        TempFolder folder;
        const std::string data = folder.Path() + "/data";
        const std::string report = folder.Path() + "/report.json";
        std::vector<std::string> args = Headless(data, 100000000);
        args.insert(args.end(), {"--report", report});
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            _exit(app::RunApp(args));
        }
        // The first change is saved at once: the run is under way when the file appears.
        const std::string prefs = data + "/prefs.json";
        for (int i = 0; i < 6000 && !std::filesystem::exists(prefs); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(std::filesystem::exists(prefs));
        kill(child, c.signal);
        EXPECT_EQ(ExitStatusOf(child), c.status);
        const auto written = nlohmann::json::parse(ReadText(report), nullptr, false);
        ASSERT_TRUE(written.is_object());
        EXPECT_GT(written["frames"].get<long>(), 0);
        EXPECT_LT(written["frames"].get<long>(), 100000000);
        const auto saved = nlohmann::json::parse(ReadText(prefs));
        EXPECT_EQ(saved["BESTSCORE"]["value"], written["bestScore"]);
    }
}

TEST(ProgramSafety, ASignalThatCameBeforeTheStartStillEndsWithAReport) {
    TempFolder folder;
    const std::string report = folder.Path() + "/report.json";
    std::vector<std::string> args = Headless(folder.Path() + "/data", 600);
    args.insert(args.end(), {"--report", report});
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Held back by the mask the program was started with, as a signal that arrives before
        // anything has run would be lost to its default action.
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        raise(SIGTERM);
        engine::LogCapture quiet;
        _exit(app::RunApp(args));
    }
    EXPECT_EQ(ExitStatusOf(child), 143);
    const auto written = nlohmann::json::parse(ReadText(report), nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["frames"].get<long>(), 1);
}

TEST(ProgramSafety, ARecordPipeWhoseReaderGoesAwayFailsButTheReportIsWritten) {
    TempFolder folder;
    const std::string fifo = folder.Path() + "/record.fifo";
    const std::string report = folder.Path() + "/report.json";
    const std::string input = folder.Path() + "/input.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A pipe smaller than the recording: the game is still writing when the reader goes.
    ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    std::string events;
    for (int frame = 1; frame <= 200; ++frame) {
        events += std::string(frame > 1 ? "," : "") + "{\"frame\": " + std::to_string(frame) +
                  ", \"type\": \"move\", \"x\": 360, \"y\": 900}";
    }
    WriteText(input, "[" + events + "]");
    std::vector<std::string> args = Headless(folder.Path() + "/data", 250);
    args.insert(args.end(), {"--input", input, "--record", fifo, "--report", report});
    ChildWithErrors child = StartChild([&] {
        // Only the test reads: the pipe breaks when it closes its end.
        close(reader);
        return app::RunApp(args);
    });
    int queued = 0;
    for (int i = 0; i < 6000 && queued < 4096; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(ioctl(reader, FIONREAD, &queued), 0);
    }
    ASSERT_EQ(queued, 4096);
    close(reader);
    EXPECT_EQ(child.Finish(), 1);
    EXPECT_THAT(child.said, HasSubstr("broken pipe"));
    const auto written = nlohmann::json::parse(ReadText(report), nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["frames"].get<long>(), 250);
}

TEST(ProgramSafety, AReportOrRecordingSentToStandardOutputIsAllThatGoesThere) {
    for (const char* output : {"--report", "--record"}) {
        SCOPED_TRACE(output);
        TempFolder folder;
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        std::vector<std::string> args = Headless(folder.Path() + "/data", 5);
        args.insert(args.end(), {output, "/dev/stdout"});
        ChildWithErrors child = StartChild([&] {
            close(out[0]);
            dup2(out[1], STDOUT_FILENO);
            close(out[1]);
            const int status = app::RunApp(args);
            std::cout.flush();
            std::fflush(nullptr);
            return status;
        });
        close(out[1]);
        EXPECT_EQ(child.Finish(), 0) << child.said;
        std::string said;
        char buffer[4096];
        for (ssize_t got = 0; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        // One JSON value and nothing after it: the summary line goes with the errors instead.
        const auto written = nlohmann::json::parse(said, nullptr, false);
        ASSERT_TRUE(written.is_object()) << said;
        EXPECT_EQ(written["frames"].get<long>(), 5);
        EXPECT_THAT(child.said, HasSubstr("stairhop: scene Gameplay, 5 frames"));
    }
}

TEST(ProgramSafety, AFinalSaveThatFailsAfterASignalEndsWithOneErrorAndStatusOne) {
    TempFolder folder;
    ChildWithErrors child = StartChild([data = folder.Path() + "/data"] {
        // Every file write beyond one byte fails, as on a full disk (root ignores permissions).
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        return app::RunApp(Headless(data, 100000000));
    });
    // The run is under way, with progress it cannot save.
    ASSERT_TRUE(child.ReadUntil("could not save"));
    const size_t before = child.said.size();
    kill(child.pid, SIGTERM);
    EXPECT_EQ(child.Finish(), 1);
    const std::string after = child.said.substr(before);
    // The reason came with the failed saves; the ending says once that progress was lost (a
    // game-over screenshot may fail on the full disk too, in a line of its own).
    EXPECT_THAT(after, Not(HasSubstr("after saving")));
    size_t endings = 0;
    for (size_t at = after.find("could not be saved"); at != std::string::npos;
         at = after.find("could not be saved", at + 1)) {
        ++endings;
    }
    EXPECT_EQ(endings, 1u) << after;
}

TEST(ProgramSafety, AFinalSaveThatFailsEndsWithAFailingStatus) {
    TempFolder folder;
    const std::string data = folder.Path() + "/data";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // Every file write beyond one byte fails, as on a full disk (root ignores permissions).
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1, 1};
        setrlimit(RLIMIT_FSIZE, &limit);
        engine::LogCapture quiet;
        _exit(app::RunApp(Headless(data, 300)));
    }
    EXPECT_EQ(ExitStatusOf(child), 1);

    const std::string plainFile = folder.Path() + "/not-a-folder";
    WriteText(plainFile, "x");
    engine::LogCapture log;
    EXPECT_EQ(app::RunApp(Headless(plainFile, 60)), 1);
    EXPECT_FALSE(log.Lines(engine::LogLevel::Error).empty());
}

// The text is made by a function, so a large input exists only while its own case runs. The last
// member is a part of the message expected on the error stream.
struct HostileData {
    const char* what;
    std::string (*make)();
    const char* says;
};

// The brackets balance, so the text is well-formed JSON and only its depth of 50000 can be
// objected to.
std::string Nested() {
    return std::string(50000, '[') + std::string(50000, ']');
}

const HostileData HOSTILE[] = {
    {"nested 50000 deep", [] { return "{\"GameManager\": " + Nested() + "}"; }, "nested more"},
    {"nested at the top", [] { return Nested(); }, "nested more"},
    {"a NUL byte first", [] { return std::string("\0{}", 3); }, "NUL byte"},
    {"empty", [] { return std::string(); }, "is empty"},
    {"a huge object name", [] { return "{\"" + std::string(1 << 20, 'x') + "\": {}}"; },
     "(1048576 characters)"},
    {"a huge list",
     [] {
         std::string items;
         for (int i = 0; i < 5000; ++i) {
             items += std::string(i ? "," : "") + "{\"itemType\": 1, \"frequency\": 0.1}";
         }
         return "{\"GameManager\": {\"GameManager\": {\"itemData\": [" + items + "]}}}";
     },
     "at most 1000 entries"},
    {"a number too large for a double",
     [] {
         return std::string("{\"GameManager\": {\"GameManager\": {\"reviveWaitTime\": 1e400}}}");
     },
     "field reviveWaitTime: expected a finite number, found 1e400"},
    {"an int beyond 32 bits",
     [] {
         return std::string("{\"GameManager\": {\"GameManager\": {\"firstEmptyStairs\": 1e10}}}");
     },
     "10000000000"},
};

TEST(ProgramSafety, HostileDesignerFilesAreRefusedWithAMessage) {
    for (const HostileData& c : HOSTILE) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        TempFolder scenes;
        WriteText(scenes.Path() + "/Gameplay.json", c.make());
        std::vector<std::string> args = Headless(data.Path(), 60);
        args.insert(args.end(), {"--scene-data", scenes.Path()});
        ::testing::internal::CaptureStderr();
        const int status = app::RunApp(args);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_THAT(said, HasSubstr(c.says));
        EXPECT_LT(said.size(), 1000u);
    }
    TempFolder data;
    TempFolder scenes;
    std::filesystem::create_directory(scenes.Path() + "/Gameplay.json");
    std::vector<std::string> args = Headless(data.Path(), 60);
    args.insert(args.end(), {"--scene-data", scenes.Path()});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunApp(args), 1);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("not a regular file"));
}

}  // namespace
