#include "engine/platform/DataFolder.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::ScopedEnv;
using testing_support::ReadText;
using testing_support::TempFolder;
using testing_support::WriteText;

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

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
    const Case cases[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"/x/y", "prefs.json", "/x/y/prefs.json"},
        {"", "b", "b"},    {"a", "", "a"},     {"a", "/abs", "/abs"},
        {"/", "b", "/b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
    }
}

TEST(DataFolder, DefaultFollowsXdgDataHomeAndFallsBackToTheHomeFolder) {
    ScopedEnv home("HOME", "/home/tester");
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/stairhop"},
        {nullptr, "/home/tester/.local/share/stairhop"},
        {"", "/home/tester/.local/share/stairhop"},
        {"relative/dir", "/home/tester/.local/share/stairhop"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataFolder, IsCreatedWithItsParentsPrivateToTheUser) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", temp.File("share/deeper").c_str());
    DataFolder folder(DataFolder::DefaultPath());
    const std::string path = folder.Path();
    EXPECT_EQ(path, temp.File("share/deeper/stairhop"));
    for (const std::string& made : {temp.File("share"), temp.File("share/deeper"), path}) {
        EXPECT_EQ(ModeOf(made), 0700u) << made;
    }
}

TEST(DataFolder, EachWorldHasTheFolderItWasGiven) {
    TempFolder temp;
    ScopedEnv xdg("XDG_DATA_HOME", temp.File("xdg").c_str());
    World custom;
    custom.Install<DataFolder>(std::make_unique<DataFolder>(temp.File("custom")));
    World standard;
    standard.Install<DataFolder>(std::make_unique<DataFolder>(DataFolder::DefaultPath()));
    EXPECT_EQ(custom.Service<DataFolder>().Path(), temp.File("custom"));
    EXPECT_EQ(ModeOf(temp.File("custom")), 0700u);
    EXPECT_EQ(standard.Service<DataFolder>().Path(), temp.File("xdg/stairhop"));
    EXPECT_EQ(custom.Service<DataFolder>().Path(), temp.File("custom"));
}

TEST(DataFolder, FolderThatCannotBeCreatedIsReportedOnce) {
    TempFolder temp;
    WriteText(temp.File("blocker"), "a file, not a folder");
    DataFolder blocked(temp.File("blocker/stairhop"));
    LogCapture log;
    EXPECT_EQ(blocked.Path(), temp.File("blocker/stairhop"));
    EXPECT_EQ(blocked.Path(), temp.File("blocker/stairhop"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].Text(), HasSubstr("data: warning: cannot create the data folder"));
}

TEST(Files, ReadFileGivesEveryByteOrTheReason) {
    TempFolder temp;
    const std::string bytes("a\0b\xff\n", 5);
    WriteText(temp.File("blob"), bytes);
    EXPECT_EQ(ReadFile(temp.File("blob")), bytes);
    std::string error;
    EXPECT_EQ(ReadFile(temp.File("missing"), &error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(FileExists(temp.File("blob")));
    EXPECT_FALSE(FileExists(temp.File("missing")));
    EXPECT_FALSE(FileExists(temp.Path()));
}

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
    EXPECT_EQ(ReadFile(temp.File("big"), &error, 100), std::string(100, 'x'));
    EXPECT_EQ(ReadFile(temp.File("big"), &error, 99), std::nullopt);
    EXPECT_EQ(error, "100 bytes, more than the 99 it may hold");
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempFolder temp;
    const std::string path = temp.File("prefs.json");
    ASSERT_TRUE(WriteFileAtomic(path, "first, and longer than the second"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(Entries(temp.Path()), std::vector<std::string>{"prefs.json"});
}

TEST(Files, AtomicWriteIntoAMissingFolderFailsWithAReason) {
    TempFolder temp;
    const WriteResult result = WriteFileAtomic(temp.File("gone/prefs.json"), "data");
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, HasSubstr("No such file or directory"));
    EXPECT_FALSE(FileExists(temp.File("gone/prefs.json")));
}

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
