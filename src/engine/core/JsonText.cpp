/*
 * Scans, repairs and previews JSON text without recursing. One scan finds where brackets nest too
 * deep, one pass swaps malformed UTF-8 bytes for U+FFFD, and one walk writes the start of a parsed
 * value. The preview walk keeps its own stack of open containers and stops once it holds enough
 * text, leaving the exact cut to JsonPreview.
 */
#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

int LineNestedDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    int line = 1;
    JsonStringTracker strings;
    for (const char c : text) {
        // Counted before the string test, so a newline inside a string still moves the line
        // number.
        if (c == '\n') {
            ++line;
        }
        if (strings.InString(c)) {
            continue;
        }
        if (c == '[' || c == '{') {
            // With maxDepth 2, the text [[[ returns at its third bracket, while [[]] reaches 2 and
            // passes. Bracket kinds are not matched against each other.
            if (++depth > maxDepth) {
                return line;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of s, or 0 when there is none
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t SequenceLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrowed range: after E0 it must be A0 or more to rule out
        // overlong forms, after ED at most 9F to rule out surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so byte(1) is not read past the end of a cut sequence.
    if (s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Appends the start of j's JSON text to out, walking with a stack of its own: a value nested
// thousands of levels deep must not take the program's stack with it, nor a huge one its time.
void AppendPreview(const nlohmann::json& j, std::string& out, std::size_t limit) {
    struct Frame {
        const nlohmann::json* node;
        nlohmann::json::const_iterator next;
        bool first;
    };
    std::vector<Frame> stack;
    const nlohmann::json* current = &j;
    while (out.size() < limit) {
        if (current) {
            // Empty containers fall through to dump(), which writes [] or {} without needing a
            // frame.
            if (current->is_structured() && !current->empty()) {
                out += current->is_array() ? '[' : '{';
                stack.push_back({current, current->cbegin(), true});
            } else if (current->is_string()) {
                const auto& text = current->get_ref<const std::string&>();
                // Only the characters that can still show; dump() escapes them.
                out += nlohmann::json(text.substr(0, limit - out.size()))
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            } else {
                out += current->dump();
            }
            current = nullptr;
            continue;
        }
        if (stack.empty()) {
            return;
        }
        Frame& top = stack.back();
        if (top.next == top.node->cend()) {
            out += top.node->is_array() ? ']' : '}';
            stack.pop_back();
            continue;
        }
        if (!top.first) {
            out += ',';
        }
        top.first = false;
        if (top.node->is_object()) {
            out += nlohmann::json(top.next.key())
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += ':';
        }
        current = &*top.next;
        // The iterator moves on now, so the container resumes at the following element once this
        // child is done.
        ++top.next;
    }
}

}  // namespace

std::string RepairUtf8(std::string_view text, std::size_t* repaired) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            out += REPLACEMENT;
            ++count;
            // Only one byte is dropped, so a valid sequence right behind it survives: E2 41 gives
            // U+FFFD and then A.
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    if (repaired) {
        *repaired = count;
    }
    return out;
}

std::string JsonPreview(const nlohmann::json& j, std::size_t maxChars) {
    std::string text;
    // One character beyond maxChars is asked for, to tell a longer text from one that fits
    // exactly: with maxChars 10, 11 or more characters become 7 plus the dots.
    AppendPreview(j, text, maxChars + 1);
    if (text.size() > maxChars) {
        constexpr std::size_t ELLIPSIS = 3;
        text = maxChars < ELLIPSIS ? text.substr(0, maxChars)
                                   : text.substr(0, maxChars - ELLIPSIS) + "...";
    }
    return text;
}

}  // namespace engine
