#pragma once
// The file helpers every load and save goes through: joining paths, following links, reading a
// whole file and replacing one as a whole.
//
//   const std::string path = PathJoin(world.Service<DataFolder>().Path(), "prefs.json");
//   std::string error;
//   std::optional<std::string> bytes = ReadFile(path, &error);     // nothing, and why
//   if (WriteResult written = WriteFileAtomic(path, text); !written) { ...written.error... }
//
// The helpers report a failure as a value with a one-line reason and log nothing themselves;
// the caller says it once, in its own words.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileRead.h"

namespace engine {

// Joins two path parts with one slash; an absolute second part stands alone.
[[nodiscard]] std::string PathJoin(std::string_view a, std::string_view b);

[[nodiscard]] bool FileExists(const std::string& path);

// Creates the folder and its missing parents with the given mode.
[[nodiscard]] bool MakeDirectories(const std::string& path, unsigned mode, std::string* error);

// The path a chain of symbolic links ends at (the path itself when it is no link, or does not
// exist); nothing with the reason when the chain cannot be followed.
[[nodiscard]] std::optional<std::string> FollowLinks(const std::string& path,
                                                     std::string* error = nullptr);

// True when both paths name one file, even through links or different spellings; a path that
// does not exist yet matches one with the same name in the same folder.
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);

struct WriteResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

// Replaces the file as a whole: the bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the target, and then the folder is flushed too. A reader
// sees the old content or the new one, never a mix, even if the process is killed midway.
// Any failing step makes the whole write fail; the old file is then left as it was.
//
// Only regular files are replaced. A symbolic link keeps its link: the file it points at is
// replaced, in that file's own folder. A pipe or a character device (a terminal, /dev/null,
// /dev/stdout when it is one of these) is written through in place, all the bytes in one go.
// Anything else (a folder, a block device, a socket) is refused and left alone.
[[nodiscard]] WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes);

// Removes temporary files left behind by writes of this path whose process no longer runs.
void RemoveStaleTempFiles(const std::string& path);

}  // namespace engine
