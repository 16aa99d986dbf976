/*
 * Joins and resolves paths, creates folders and replaces files as a whole. A write first looks at
 * what the path leads to: pipes and character devices are written in place, while a regular or new
 * file goes through a temporary sibling that is filled, flushed and renamed over the target. The
 * path helpers are shared, so the writer and the cleanup of stale files agree on how temporary
 * names are built. System errors travel in errno between the low-level helpers, which is why it is
 * saved before any cleanup call.
 */
#include "engine/platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr const char* TEMP_MARK = ".tmp-";

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Gives "." for "a", "/" for "/a" and "x" for "x/a". The result may be a view into the argument,
// which must outlive it.
std::string_view DirName(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view BaseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Temporary files are hidden siblings of their target: ".<name>.tmp-<pid>-<n>".
std::string TempPrefix(std::string_view path) {
    std::string prefix = ".";
    prefix += BaseName(path);
    prefix += TEMP_MARK;
    return prefix;
}

// One write may take only part of the bytes, so the loop drops what was accepted and continues
// with the rest. A signal that interrupts before anything was written is no failure. On false,
// errno tells the caller why.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The process id keeps processes apart and the atomic counter keeps threads apart. O_EXCL refuses
// a name that already exists, such as a leftover from an earlier process with the same id, and the
// next number is tried.
int OpenUniqueTemp(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::string base = PathJoin(DirName(path), TempPrefix(path)) + std::to_string(getpid());
    for (;;) {
        tempPath = base + "-" + std::to_string(counter++);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

bool SyncFolder(std::string_view folder) {
    const int fd = open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = fsync(fd) == 0;
    // Closing could overwrite the errno of fsync, which the caller puts in its message.
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

WriteResult Failure(const std::string& step, int error) {
    return {false, step + ": " + ErrnoText(error)};
}

}  // namespace

std::string PathJoin(std::string_view a, std::string_view b) {
    if (a.empty() || (!b.empty() && b.front() == '/')) {
        return std::string(b);
    }
    if (b.empty()) {
        return std::string(a);
    }
    std::string joined(a);
    if (joined.back() != '/') {
        joined += '/';
    }
    joined += b;
    return joined;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Works from the top down by recursion: for "/a/b/c" where only "/a" exists, it makes "/a/b" and
// then "/a/b/c". The recursion ends at a folder that exists, or where a path is its own parent, as
// "/" and "." are.
bool MakeDirectories(const std::string& path, unsigned mode, std::string* error) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return true;
        }
        if (error) {
            *error = "not a folder";
        }
        return false;
    }
    const std::string_view parent = DirName(path);
    if (parent != path && !MakeDirectories(std::string(parent), mode, error)) {
        return false;
    }
    // Another process may have made the folder since the stat above, so EEXIST is accepted.
    if (mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
        if (error) {
            *error = ErrnoText(errno);
        }
        return false;
    }
    return true;
}

std::optional<std::string> FollowLinks(const std::string& path, std::string* error) {
    // Enough for any sane chain; the kernel gives up at 40 too.
    constexpr int MAX_LINKS = 40;
    std::string current = path;
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        char target[4096];
        // readlink adds no terminator, so the text is bounded by the returned size.
        const ssize_t size = readlink(current.c_str(), target, sizeof target - 1);
        if (size < 0) {
            if (error) {
                *error = ErrnoText(errno);
            }
            return std::nullopt;
        }
        const std::string_view link(target, static_cast<size_t>(size));
        // A relative link counts from the folder the link is in, not from the working directory:
        // "/x/l" pointing to "../y/f" becomes "/x/../y/f".
        current = link.front() == '/' ? std::string(link) : PathJoin(DirName(current), link);
    }
    if (error) {
        *error = "too many levels of symbolic links";
    }
    return std::nullopt;
}

namespace {

// A pipe or a character device (a terminal, /dev/null) is someone's reader: the bytes go
// through in place, all of them in one go. Nothing else that is not a regular file is written.
WriteResult WriteInPlace(const std::string& path, std::string_view bytes, mode_t kind) {
    const bool pipe = S_ISFIFO(kind);
    if (!pipe && !S_ISCHR(kind)) {
        // NOTE: renaming over a device node or a socket would destroy it, even /dev/null as root.
        return {false,
                std::string("it is ") + FileKind(kind) + ", not a regular file; left as it is"};
    }
    // Non-blocking only to open: with nobody reading a pipe, blocking would hang the game
    // forever.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return pipe && errno == ENXIO ? WriteResult{false, "a pipe with nobody reading it"}
                                      : Failure("open", errno);
    }
    // Back to blocking before writing, since a full pipe would otherwise fail with EAGAIN instead
    // of waiting for its reader.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !WriteAll(fd, bytes)) {
        const int error = errno;
        close(fd);
        return pipe && error == EPIPE ? WriteResult{false, "broken pipe: its reader went away"}
                                      : Failure("write", error);
    }
    close(fd);
    return {true, {}};
}

// Everything up to the rename touches only the temporary file, so a failure there needs no more
// than its removal. `old` describes the file being replaced, or is null when there is none, in
// which case the new file keeps mode 0600.
WriteResult ReplaceRegularFile(const std::string& path, std::string_view bytes,
                               const struct stat* old) {
    std::string tempPath;
    const int fd = OpenUniqueTemp(path, tempPath);
    if (fd < 0) {
        return Failure("create temporary file", errno);
    }
    const auto abandon = [&](const std::string& step) {
        // Taken first, because close and unlink may change errno.
        const int error = errno;
        close(fd);
        unlink(tempPath.c_str());
        return Failure(step, error);
    };
    // A replaced file keeps the permissions its owner gave it.
    if (old && fchmod(fd, old->st_mode & 07777) != 0) {
        return abandon("set permissions");
    }
    if (!WriteAll(fd, bytes)) {
        return abandon("write");
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the name
    // pointing at an empty or partial file.
    if (fsync(fd) != 0) {
        return abandon("flush");
    }
    // Not handled by abandon, which would close the descriptor a second time.
    if (close(fd) != 0) {
        const int error = errno;
        unlink(tempPath.c_str());
        return Failure("close", error);
    }
    if (rename(tempPath.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(tempPath.c_str());
        return Failure("replace", error);
    }
    // Without this the rename itself may not survive a power cut.
    if (!SyncFolder(DirName(path))) {
        return Failure("flush folder", errno);
    }
    return {true, {}};
}

}  // namespace

WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes) {
    // stat sees through every link, the kernel's own too: /dev/stdout is then the pipe or the
    // terminal the output goes to, whose link text names no folder a temporary file could be in.
    struct stat seen {};
    if (stat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        return WriteInPlace(path, bytes, seen.st_mode);
    }
    std::string error;
    // Renaming onto a link would replace the link itself, so the write is aimed at the file at its
    // end.
    const std::optional<std::string> target = FollowLinks(path, &error);
    if (!target) {
        return {false, "follow link: " + error};
    }
    struct stat info {};
    if (stat(target->c_str(), &info) != 0) {
        // Only a missing target means a new file; any other error, such as a folder that may not
        // be searched, stops the write.
        if (errno != ENOENT) {
            return Failure("inspect", errno);
        }
        return ReplaceRegularFile(*target, bytes, nullptr);
    }
    // Checked again because the path may have changed since the first look.
    if (!S_ISREG(info.st_mode)) {
        return WriteInPlace(*target, bytes, info.st_mode);
    }
    return ReplaceRegularFile(*target, bytes, &info);
}

// Existing files are compared by device and inode, which also matches hard links. A chain that
// cannot be followed matches nothing, not even itself.
bool SameFile(const std::string& a, const std::string& b) {
    const std::optional<std::string> ta = FollowLinks(a, nullptr);
    const std::optional<std::string> tb = FollowLinks(b, nullptr);
    if (!ta || !tb) {
        return false;
    }
    struct stat ia {};
    struct stat ib {};
    if (stat(ta->c_str(), &ia) == 0 && stat(tb->c_str(), &ib) == 0) {
        return ia.st_dev == ib.st_dev && ia.st_ino == ib.st_ino;
    }
    // One of them does not exist yet: the same name in the same folder.
    if (BaseName(*ta) != BaseName(*tb)) {
        return false;
    }
    // Comparing the folders by inode lets "saves/a" and "./saves/a" match before the file exists.
    if (stat(std::string(DirName(*ta)).c_str(), &ia) != 0 ||
        stat(std::string(DirName(*tb)).c_str(), &ib) != 0) {
        return false;
    }
    return ia.st_dev == ib.st_dev && ia.st_ino == ib.st_ino;
}

// For "prefs.json", the entry ".prefs.json.tmp-812-3" leaves "812-3" after the prefix, so its
// writer was process 812.
void RemoveStaleTempFiles(const std::string& path) {
    const std::string folder(DirName(path));
    const std::string prefix = TempPrefix(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) {
            continue;
        }
        const std::string rest(name.substr(prefix.size()));
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        // Names without a number and a dash after the prefix are not ours. Ids of zero or below
        // are skipped because kill would take them as process groups.
        if (end == rest.c_str() || *end != '-' || pid <= 0) {
            continue;
        }
        // A live writer may still rename its file into place.
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink(PathJoin(folder, name).c_str());
        }
    }
    closedir(dir);
}

}  // namespace engine
