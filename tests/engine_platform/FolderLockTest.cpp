// One running copy per data folder: the second is told who holds it, a dead holder's lock is
// taken over.
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunInChild;
using TempDir = testing_support::TempFolder;
using testing_support::WriteText;

// Both copies live in this one process, so the pid in the refusal must be the test's own.
TEST(FolderLock, ASecondHolderIsRefusedWithTheFolderAndTheHoldersProcess) {
    TempDir temp;
    std::string error;
    const FolderLock first = FolderLock::Acquire(temp.Path(), error);
    ASSERT_TRUE(first.Held()) << error;
    // Another descriptor stands for another copy: flock locks belong to the open file.
    const FolderLock second = FolderLock::Acquire(temp.Path(), error);
    EXPECT_FALSE(second.Held());
    EXPECT_THAT(error, HasSubstr(temp.Path()));
    EXPECT_THAT(error, HasSubstr("in use"));
    EXPECT_THAT(error, HasSubstr("process " + std::to_string(getpid())));
}

TEST(FolderLock, ALockHeldByAnotherProgramIsNotPutOnAStaleNumber) {
    // Another program holds the lock; the file still names whoever wrote it last.
    for (const char* written : {"1\n", "999999999\n", ""}) {
        SCOPED_TRACE(written);
        TempDir temp;
        const std::string path = temp.File(FolderLock::FILE_NAME);
        WriteText(path, written);
        const int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        std::string error;
        EXPECT_FALSE(FolderLock::Acquire(temp.Path(), error).Held());
        EXPECT_THAT(error, Not(HasSubstr("copy of stairhop")));
        EXPECT_THAT(error, Not(HasSubstr("process 1)")));
        EXPECT_THAT(error, Not(HasSubstr("999999999")));
        // What the kernel says of the lock: the process that took it.
        EXPECT_THAT(error,
                    HasSubstr("in use by another program (process " + std::to_string(getpid())));
        close(other);
    }
}

TEST(FolderLock, IsFreeAgainOnceReleased) {
    TempDir temp;
    std::string error;
    FolderLock first = FolderLock::Acquire(temp.Path(), error);
    ASSERT_TRUE(first.Held());
    // `first` stays in scope, so it is this call that frees the folder, not the end of the object.
    first.Release();
    EXPECT_TRUE(FolderLock::Acquire(temp.Path(), error).Held()) << error;
}

TEST(FolderLock, ALiveCopyInAnotherProcessKeepsItAndAKilledOneLosesIt) {
    TempDir temp;
    // The child reports through this pipe once its Acquire has returned. Without it the parent
    // could try first and win the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Empties the stdio buffers so that the child does not inherit a copy of pending output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        const FolderLock held = FolderLock::Acquire(temp.Path(), error);
        const char byte = held.Held() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t sent = write(ready[1], &byte, 1);
        // Keeps the lock held until the parent's SIGKILL; _exit keeps the child from ever running
        // the parent's half of the test.
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has tried; an 'n' means it did not get the lock.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    std::string error;
    EXPECT_FALSE(FolderLock::Acquire(temp.Path(), error).Held());
    EXPECT_THAT(error, HasSubstr("process " + std::to_string(child)));

    kill(child, SIGKILL);
    // Waiting makes sure the child is gone and its descriptors are closed before the next Acquire.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The file still names the dead process; the lock itself went with it.
    const FolderLock taken = FolderLock::Acquire(temp.Path(), error);
    EXPECT_TRUE(taken.Held()) << error;
}

TEST(FolderLock, AStaleFileFromAnEarlierRunIsTakenOver) {
    TempDir temp;
    // A pid is written but nobody has locked the file, so its text alone must not count as a
    // holder.
    WriteText(temp.File(FolderLock::FILE_NAME), "999999\n");
    std::string error;
    EXPECT_TRUE(FolderLock::Acquire(temp.Path(), error).Held()) << error;
}

TEST(FolderLock, AFolderThatIsAFileIsReportedNotLocked) {
    TempDir temp;
    WriteText(temp.File("plain"), "x");
    std::string error;
    EXPECT_FALSE(FolderLock::Acquire(temp.File("plain"), error).Held());
    EXPECT_THAT(error, HasSubstr("cannot lock"));
}

}  // namespace
}  // namespace engine
