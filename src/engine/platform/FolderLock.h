#pragma once
// One running copy of the game per data folder. Take the lock before anything reads or writes
// the folder, and hold it for the whole run:
//
//   std::string error;
//   const FolderLock lock = FolderLock::Acquire(folder, error);
//   if (!lock.Held()) { LogError("data", error); return 1; }

#include <string>

namespace engine {

// Exclusive use of a data folder by one running copy of the game, held for the life of the
// object. Two copies writing their own in-memory progress to one folder would each undo the
// other's, so the second one must stop before it reads or writes anything there.
//
// The lock is an flock on a small file in the folder that holds the owner's process id. The
// kernel drops it when the owner exits or is killed, so a lock left by a dead process is taken
// over without any clean-up.
class FolderLock {
public:
    static constexpr const char* FILE_NAME = ".stairhop.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder's lock. When it fails, `error` says why in one line, naming the process
    // that holds it as the kernel lists the lock (another copy of stairhop when that process
    // wrote the file, another program when not), and the returned lock is not held.
    [[nodiscard]] static FolderLock Acquire(const std::string& folder, std::string& error);

    [[nodiscard]] bool Held() const { return fd >= 0; }
    void Release();

private:
    int fd = -1;
};

}  // namespace engine
