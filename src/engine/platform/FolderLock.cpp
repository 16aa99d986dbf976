#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {

namespace {

// The process id the holder wrote into the lock file, or 0 when it cannot be read (the holder
// may be between taking the lock and writing it).
long WrittenPid(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) {
        return 0;
    }
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

// The process that took the lock on the file, as the kernel lists it, or 0 when it cannot be
// found out (no /proc, or the lock is gone meanwhile).
long LockingPid(int fd) {
    struct stat info {};
    std::ifstream locks("/proc/locks");
    if (fstat(fd, &info) != 0 || !locks) {
        return 0;
    }
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10953284 0 EOF"; a waiter's line has a "->" where
    // the kind is, and a POSIX lock on the same file does not stand in the way of an flock.
    char place[64];
    std::snprintf(place, sizeof place, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long long>(info.st_ino));
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind >> mode >> access >> pid >> where;
        if (kind == "FLOCK" && where == place) {
            return std::strtol(pid.c_str(), nullptr, 10);
        }
    }
    return 0;
}

bool IsRunning(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string ProgramName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Who holds the lock, as far as is known: the number in the file may be stale, left by a copy
// that died, while another program holds the lock now.
std::string Holder(int fd) {
    const long written = WrittenPid(fd);
    const long locking = LockingPid(fd);
    if (locking > 0) {
        const std::string name = ProgramName(locking);
        if (locking == written || name == "stairhop") {
            return "another copy of stairhop (process " + std::to_string(locking) + ")";
        }
        return "another program (process " + std::to_string(locking) +
               (name.empty() ? std::string() : ", " + name) + ")";
    }
    if (IsRunning(written)) {
        return "a program that cannot be told (the lock file names process " +
               std::to_string(written) + ", which may be out of date)";
    }
    return "another program";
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
            error = "the data folder " + folder + " is in use by " + Holder(fd) +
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
