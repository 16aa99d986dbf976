#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// The process id the holder wrote into the lock file, or 0 when it cannot be read (the holder
// may be between taking the lock and writing it).
long HolderPid(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) {
        return 0;
    }
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

}  // namespace

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

void FolderLock::Release() {
    if (fd >= 0) {
        // Closing the last descriptor drops the flock; the file stays for the next owner.
        close(fd);
        fd = -1;
    }
}

FolderLock FolderLock::Acquire(const std::string& folder, std::string& error) {
    FolderLock lock;
    const std::string path = PathJoin(folder, FILE_NAME);
    // NOTE: O_NOFOLLOW, so a link planted at the lock's name cannot make us truncate its target.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder + " (" + std::strerror(errno) + ")";
        return lock;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            const long pid = HolderPid(fd);
            error = "the data folder " + folder + " is in use by another copy of stairhop" +
                    (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                    "; close it first, or give this one its own --data-dir";
        } else {
            error = "cannot lock the data folder " + folder + " (" + std::strerror(reason) + ")";
        }
        close(fd);
        return lock;
    }
    lock.fd = fd;
    const std::string pid = std::to_string(getpid()) + "\n";
    // The id is for the message of a second copy only; failing to write it changes nothing.
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    return lock;
}

}  // namespace engine
