// Writing a file never replaces what is not a regular file: links keep their link, pipes and
// terminals are written through, block devices, sockets and folders are left alone.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/platform/Files.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing_support::ReadText;
using TempDir = testing_support::TempFolder;
using testing_support::WriteText;

// lstat does not follow links, so a link reports S_IFLNK whatever it points to. If it fails, the
// test is marked failed and the zeroed struct gives 0.
mode_t KindOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & S_IFMT;
}

TEST(OutputPath, ALinkKeepsItsLinkAndItsTargetGetsTheBytes) {
    TempDir temp;
    std::filesystem::create_directory(temp.File("real"));
    WriteText(temp.File("real/prefs.json"), "old");
    // Relative, as a user's dotfiles manager makes them.
    std::filesystem::create_symlink("real/prefs.json", temp.File("prefs.json"));
    // Renaming a new file onto the link's own name would turn the link into a regular file and
    // leave "old" in the target, so both are checked.
    ASSERT_TRUE(WriteFileAtomic(temp.File("prefs.json"), "new"));
    EXPECT_EQ(KindOf(temp.File("prefs.json")), S_IFLNK);
    EXPECT_EQ(ReadText(temp.File("real/prefs.json")), "new");
    // The temporary file lived in the target's folder and is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(OutputPath, ALinkToNothingYetCreatesItsTarget) {
    TempDir temp;
    // The link dangles: later.png does not exist until the write creates it through the link.
    std::filesystem::create_symlink(temp.File("later.png"), temp.File("shot.png"));
    ASSERT_TRUE(WriteFileAtomic(temp.File("shot.png"), "png"));
    EXPECT_EQ(KindOf(temp.File("shot.png")), S_IFLNK);
    EXPECT_EQ(ReadText(temp.File("later.png")), "png");
}

TEST(OutputPath, ALinkLoopIsRefused) {
    TempDir temp;
    // a leads to b and b back to a, so following the links never reaches a file.
    std::filesystem::create_symlink(temp.File("b"), temp.File("a"));
    std::filesystem::create_symlink(temp.File("a"), temp.File("b"));
    const WriteResult result = WriteFileAtomic(temp.File("a"), "x");
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, HasSubstr("link"));
    EXPECT_EQ(KindOf(temp.File("a")), S_IFLNK);
}

TEST(OutputPath, ANamedPipeWithAReaderIsWrittenThroughInPlace) {
    TempDir temp;
    const std::string fifo = temp.File("report.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    // Opening the pipe for reading blocks until a writer comes, so it needs its own thread.
    // ReadText gets its end of file when the writer closes.
    std::thread reader([&] { got = ReadText(fifo); });
    // The reader may not have opened yet: the write waits for it rather than failing.
    WriteResult result;
    for (int tries = 0; tries < 2000; ++tries) {
        result = WriteFileAtomic(fifo, "{\"frames\": 3}\n");
        // Only the "nobody reading" error is tried again; success or another error ends the loop.
        // The pauses add up to 2000 times 5 ms, about 10 seconds.
        if (result || result.error.find("nobody reading") == std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // `got` belongs to the thread until the join, so it may be compared only afterwards.
    reader.join();
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(got, "{\"frames\": 3}\n");
    EXPECT_EQ(KindOf(fifo), S_IFIFO);
}

TEST(OutputPath, ANamedPipeWithoutAReaderIsRefusedNotReplaced) {
    TempDir temp;
    const std::string fifo = temp.File("report.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A plain open for writing would wait here for a reader that never comes; the call has to
    // return an error instead.
    const WriteResult result = WriteFileAtomic(fifo, "x");
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, HasSubstr("nobody reading"));
    EXPECT_EQ(KindOf(fifo), S_IFIFO);
}

// What arrives at fd within a second, until `size` bytes have.
std::string ReadArrived(int fd, size_t size) {
    std::string got;
    char buffer[4096];
    pollfd ready{fd, POLLIN, 0};
    while (got.size() < size && poll(&ready, 1, 1000) == 1) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// The output of `stairhop --report /dev/stdout`, and its like: the link's text names a pipe or a
// terminal, not a file in a folder, so there is nowhere to put a temporary file beside it.
TEST(OutputPath, PipesAndTerminalsReachedThroughTheKernelsLinksAreWrittenInOneGo) {
    const std::string bytes = "{\"frames\": 3}\n";
    int unnamed[2];
    ASSERT_EQ(pipe(unnamed), 0);
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminalPath = ptsname(terminal);
    // Raw, so the terminal hands the bytes on as they are (no "\r" added before "\n").
    const int side = open(terminalPath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(side, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(side, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(side, TCSANOW, &raw), 0);
    struct Case {
        std::string path;
        int reader;
    };
    const Case cases[] = {
        {"/dev/fd/" + std::to_string(unnamed[1]), unnamed[0]},
        {"/proc/self/fd/" + std::to_string(unnamed[1]), unnamed[0]},
        {terminalPath, terminal},
        {"/dev/fd/" + std::to_string(side), terminal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const WriteResult result = WriteFileAtomic(c.path, bytes);
        EXPECT_TRUE(result) << result.error;
        EXPECT_EQ(ReadArrived(c.reader, bytes.size()), bytes);
    }
    // /dev/stdout itself, in a child whose standard output is the pipe.
    const int code = testing::RunInChild([&] {
        dup2(unnamed[1], STDOUT_FILENO);
        return WriteFileAtomic("/dev/stdout", bytes) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadArrived(unnamed[0], bytes.size()), bytes);
    for (const int fd : {unnamed[0], unnamed[1], side, terminal}) {
        close(fd);
    }
}

TEST(OutputPath, ACharacterDeviceIsWrittenThroughAndSaysWhenItCannotTakeTheBytes) {
    TempDir temp;
    EXPECT_TRUE(WriteFileAtomic("/dev/null", "report"));
    // A node of our own with the null device's numbers, where we may make one: as root, a
    // rename over it would have turned it into a regular file.
    if (mknod(temp.File("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        EXPECT_TRUE(WriteFileAtomic(temp.File("device"), "report"));
        EXPECT_EQ(KindOf(temp.File("device")), S_IFCHR);
    }
    const WriteResult full = WriteFileAtomic("/dev/full", "report");
    EXPECT_FALSE(full);
    EXPECT_EQ(full.error, "write: No space left on device");
}

TEST(OutputPath, ARegularFileBehindADescriptorsLinkIsStillReplacedWhole) {
    TempDir temp;
    WriteText(temp.File("report.json"), "an older and longer report");
    const int fd = open(temp.File("report.json").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteFileAtomic("/proc/self/fd/" + std::to_string(fd), "new"));
    EXPECT_EQ(ReadText(temp.File("report.json")), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                            std::filesystem::directory_iterator()),
              1);
    close(fd);
}

TEST(OutputPath, FoldersSocketsAndBlockDevicesAreRefusedAndLeftAsTheyWere) {
    TempDir temp;
    std::filesystem::create_directory(temp.File("folder"));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = temp.File("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        mode_t kind;
        const char* named;
    };
    std::vector<Case> cases = {
        {temp.File("folder"), S_IFDIR, "a folder"},
        {socketPath, S_IFSOCK, "a socket"},
    };
    // A block device node of our own where we may make one (numbers no disk has): as root, a
    // rename over it would have turned it into a regular file.
    if (mknod(temp.File("device").c_str(), S_IFBLK | 0600, makedev(7, 250)) == 0) {
        cases.push_back({temp.File("device"), S_IFBLK, "a block device"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const WriteResult result = WriteFileAtomic(c.path, "png bytes");
        EXPECT_FALSE(result);
        EXPECT_THAT(result.error, HasSubstr(c.named));
        EXPECT_THAT(result.error, HasSubstr("not a regular file"));
        EXPECT_EQ(KindOf(c.path), c.kind);
    }
    close(sock);
}

TEST(OutputPath, AReplacedFileKeepsItsPermissions) {
    TempDir temp;
    WriteText(temp.File("report.json"), "old");
    // A file written under a temporary name and renamed into place has its own mode, so the old
    // 0644 must be carried over to it.
    ASSERT_EQ(chmod(temp.File("report.json").c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomic(temp.File("report.json"), "new"));
    struct stat info {};
    ASSERT_EQ(stat(temp.File("report.json").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST(OutputPath, ReadingAFolderOrADeviceSaysWhatItIs) {
    TempDir temp;
    std::string error;
    EXPECT_FALSE(ReadFile(temp.Path(), &error));
    EXPECT_EQ(error, "is a folder, not a regular file");
    EXPECT_FALSE(ReadFile("/dev/zero", &error));
    EXPECT_EQ(error, "is a character device, not a regular file");
}

TEST(OutputPath, SameFileSeesThroughLinksAndSpellings) {
    TempDir temp;
    WriteText(temp.File("prefs.json"), "{}");
    std::filesystem::create_symlink(temp.File("prefs.json"), temp.File("link"));
    EXPECT_TRUE(SameFile(temp.File("link"), temp.File("prefs.json")));
    EXPECT_TRUE(SameFile(temp.Path() + "/./prefs.json", temp.File("prefs.json")));
    // Neither spelling exists on disk, so there is no inode to compare and the answer must come
    // from the paths, with the double slash folded.
    EXPECT_TRUE(SameFile(temp.File("new.json"), temp.Path() + "//new.json"));
    EXPECT_FALSE(SameFile(temp.File("other.json"), temp.File("prefs.json")));
}

}  // namespace
}  // namespace engine
