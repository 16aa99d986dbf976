/*
 * Exercises path joining, reading with its refusals, atomic writing and the removal of leftover
 * temporary files, on real files in a temporary folder for each test. Failures are checked
 * together with their reason text. A read that might block runs in a forked child, so that a hang
 * ends the child and not the whole test run.
 */
#include "engine/platform/Files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing_support::ModeOf;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::WriteText;

// Keeps names that start with a dot, which matters because the writer's temporary files have such
// names. The order is whatever the folder gives.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

TEST(PathJoin, JoinsWithExactlyOneSlash) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // An empty side gives the other one without a slash, and an absolute second path replaces the
    // first, as in "a" + "/abs" = "/abs".
    const Case cases[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"/x/y", "prefs.json", "/x/y/prefs.json"},
        {"", "b", "b"},    {"a", "", "a"},     {"a", "/abs", "/abs"},
        {"/", "b", "/b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
    }
}

TEST(Files, ReadFileGivesEveryByteOrTheReason) {
    TempFolder temp;
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    const std::string bytes("a\0b\xff\n", 5);
    WriteText(temp.File("blob"), bytes);
    EXPECT_EQ(ReadFile(temp.File("blob")), bytes);
    std::string error;
    EXPECT_EQ(ReadFile(temp.File("missing"), &error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(FileExists(temp.File("blob")));
    EXPECT_FALSE(FileExists(temp.File("missing")));
    // A folder exists but does not count as a file.
    EXPECT_FALSE(FileExists(temp.Path()));
}

// Opening a named pipe for reading normally waits until someone opens it for writing, so the kind
// of file has to be noticed without such a wait.
TEST(Files, ReadFileRefusesPipesAtOnceInsteadOfWaitingForAWriter) {
    TempFolder temp;
    const std::string fifo = temp.File("prefs.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int unnamed[2];
    ASSERT_EQ(pipe(unnamed), 0);
    struct Case {
        std::string path;
        const char* error;
    };
    // The unnamed pipe has a writer (this process) that never writes, as `--input <(sleep 1d)`.
    const Case cases[] = {
        {fifo, "is a named pipe, not a regular file"},
        {"/dev/fd/" + std::to_string(unnamed[0]), "is a named pipe, not a regular file"},
    };
    for (const Case& c : cases) {
        const int code = testing::RunInChild([&] {
            // Set inside the child because a pending alarm is not inherited across a fork. If the
            // read blocks, the signal kills the child after five seconds and the code becomes 128
            // + SIGALRM; 1 means it returned with the wrong result.
            alarm(5);
            std::string error;
            return !ReadFile(c.path, &error) && error == c.error ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << c.path << (code == 128 + SIGALRM ? ": blocked" : ": read");
    }
    close(unnamed[0]);
    close(unnamed[1]);
}

TEST(Files, ReadFileRefusesAFileLargerThanItsCapBySize) {
    TempFolder temp;
    WriteText(temp.File("big"), std::string(100, 'x'));
    std::string error;
    // The cap is inclusive: 100 bytes pass with a cap of 100 and fail with 99.
    EXPECT_EQ(ReadFile(temp.File("big"), &error, 100), std::string(100, 'x'));
    EXPECT_EQ(ReadFile(temp.File("big"), &error, 99), std::nullopt);
    EXPECT_EQ(error, "100 bytes, more than the 99 it may hold");
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempFolder temp;
    const std::string path = temp.File("prefs.json");
    // The first text is longer, so writing over it in place without truncating would leave its
    // tail behind "second".
    ASSERT_TRUE(WriteFileAtomic(path, "first, and longer than the second"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(ModeOf(path), 0600u);
    // Lists the folder rather than testing one name, so a leftover temporary shows up whatever it
    // is called.
    EXPECT_EQ(Entries(temp.Path()), std::vector<std::string>{"prefs.json"});
}

TEST(Files, AtomicWriteIntoAMissingFolderFailsWithAReason) {
    TempFolder temp;
    const WriteResult result = WriteFileAtomic(temp.File("gone/prefs.json"), "data");
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, HasSubstr("No such file or directory"));
    EXPECT_FALSE(FileExists(temp.File("gone/prefs.json")));
}

// A temporary's name carries its target and its writer's process id. It is removed only when the
// target matches and that process is gone: the live file belongs to this very process, and the
// third has a dead writer but another target.
TEST(Files, StaleTemporaryFilesOfDeadWritersAreRemovedAndLiveOnesKept) {
    TempFolder temp;
    const pid_t dead = testing::EndedProcessId();
    const std::string deadTemp = temp.File(".prefs.json.tmp-" + std::to_string(dead) + "-0");
    const std::string liveTemp = temp.File(".prefs.json.tmp-" + std::to_string(getpid()) + "-7");
    const std::string other = temp.File(".other.json.tmp-" + std::to_string(dead) + "-0");
    for (const std::string& path : {deadTemp, liveTemp, other}) {
        WriteText(path, "{\"half\": ");
    }
    RemoveStaleTempFiles(temp.File("prefs.json"));
    EXPECT_FALSE(FileExists(deadTemp));
    EXPECT_TRUE(FileExists(liveTemp));
    EXPECT_TRUE(FileExists(other));
}

}  // namespace
}  // namespace engine
