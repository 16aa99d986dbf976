#pragma once
// Reading a whole input file without trusting what the path names.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace engine {

// The whole file as bytes, or nothing with the reason in error. Only a regular file is read:
// a folder, a device or a named pipe is refused by what it is ("is a named pipe, not a regular
// file") rather than read as empty, endless or waited on, and nothing blocks on opening it. A file
// of more than maxBytes is refused by its size.
[[nodiscard]] std::optional<std::string> ReadFile(
    const std::string& path, std::string* error = nullptr,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// "a folder", "a character device", ... for the st_mode of a path, for messages.
[[nodiscard]] const char* FileKind(unsigned mode);

}  // namespace engine
