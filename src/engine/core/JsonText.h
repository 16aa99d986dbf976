#pragma once
// Helpers for JSON text from files anyone may have written: how deep it nests, bytes that are
// not UTF-8, and a short preview of a value for messages. None of them recurses, so no input
// can take the stack down with it.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any file of the game needs; the JSON library's own walks over a value (copies,
// dump) recurse once per level, so deeper text is refused before it is parsed.
constexpr int MAX_JSON_DEPTH = 64;

// Follows JSON text one character at a time and tells which characters belong to a string
// (its quotes included), so a scanner can read the brackets and commas outside strings.
class JsonStringTracker {
public:
    // True when c is part of a string: its opening or closing quote or a character between.
    bool InString(char c) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            return true;
        }
        inString = c == '"';
        return inString;
    }
    // Whether the last character left the text inside a string.
    [[nodiscard]] bool Inside() const { return inString; }

private:
    bool inString = false;
    bool escaped = false;
};

// The line (counted from 1) where the nesting of [ and { outside strings first goes deeper than
// maxDepth; 0 when it never does.
[[nodiscard]] int LineNestedDeeperThan(std::string_view text, int maxDepth);

// The text with each byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD; `repaired` (when given) counts the replacements.
[[nodiscard]] std::string RepairUtf8(std::string_view text, std::size_t* repaired = nullptr);

// The start of j's JSON text, at most maxChars characters, ending in "..." when cut short.
[[nodiscard]] std::string JsonPreview(const nlohmann::json& j, std::size_t maxChars);

}  // namespace engine
