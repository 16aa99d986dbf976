#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path, std::string* error,
                                    std::size_t maxBytes) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    const auto notAFile = [&](unsigned mode) {
        // Reading a folder "succeeds" with no bytes, a device may never end, and a pipe waits
        // for a writer that may never come.
        return fail(std::string("is ") + FileKind(mode) + ", not a regular file");
    };
    struct stat info {};
    // Looked at before opening: opening some devices does something by itself.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return notAFile(info.st_mode);
    }
    // Non-blocking, so a path turned into a named pipe since the look above does not hang the
    // open; the descriptor's own kind then decides.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return fail(ErrnoText(errno));
    }
    const auto closeAndFail = [&](std::string reason) {
        close(fd);
        return fail(std::move(reason));
    };
    if (fstat(fd, &info) != 0) {
        return closeAndFail(ErrnoText(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return notAFile(info.st_mode);
    }
    const auto tooBig = [&](std::size_t size) {
        return closeAndFail(std::to_string(size) + " bytes, more than the " +
                            std::to_string(maxBytes) + " it may hold");
    };
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        return tooBig(static_cast<std::size_t>(info.st_size));
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return closeAndFail(ErrnoText(errno));
        }
        bytes.append(buffer, static_cast<size_t>(got));
        // A file still growing while it is read is held to the same cap.
        if (bytes.size() > maxBytes) {
            return tooBig(bytes.size());
        }
    }
    close(fd);
    return bytes;
}

const char* FileKind(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a folder";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFIFO:
            return "a named pipe";
        case S_IFSOCK:
            return "a socket";
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "not a regular file";
    }
}

}  // namespace engine
