#include "engine/platform/PrefsSalvage.h"

#include <cstddef>

#include "engine/core/JsonText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view SPACE = " \t\r\n";

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    const std::size_t next = text.find_first_not_of(SPACE, at);
    return next == std::string_view::npos ? text.size() : next;
}

int LineAt(std::string_view text, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

// Where the entry starting at `at` ends: the first ',' or '}' outside strings and brackets,
// or the end of the text. A line break inside a string ends the entry too: no saved string
// holds one unescaped, so it is a quote gone missing, and the brackets around it can no longer
// be trusted to close; the next line starts afresh.
std::size_t EntryEnd(std::string_view text, std::size_t at) {
    int depth = 0;
    JsonStringTracker strings;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (strings.InString(c)) {
            if (c == '\n' && strings.Inside()) {
                return at;
            }
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == '}')) {
            return at;
        }
    }
    return at;
}

// The end of the string token that starts at `at` (one past its closing quote), or npos.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    JsonStringTracker strings;
    for (std::size_t i = at; i < text.size(); ++i) {
        strings.InString(text[i]);
        if (!strings.Inside()) {
            return i + 1;
        }
        if (text[i] == '\n') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

// The JSON value of `text` with broken UTF-8 repaired; `repaired` tells whether it had to be.
bool ParseAlone(std::string_view text, Json& value, std::string& reason, bool& repaired) {
    std::size_t count = 0;
    const std::string clean = RepairUtf8(text, &count);
    repaired = repaired || count > 0;
    if (clean.empty()) {
        reason = "no value";
        return false;
    }
    if (LineNestedDeeperThan(clean, MAX_JSON_DEPTH) != 0) {
        reason = "nested more than " + std::to_string(MAX_JSON_DEPTH) + " levels deep";
        return false;
    }
    constexpr int NUMBER_OVERFLOW = 406;
    try {
        value = Json::parse(clean);
        return true;
    } catch (const Json::exception& e) {
        reason = e.id == NUMBER_OVERFLOW ? "a number too large to read" : "not valid JSON";
        return false;
    }
}

void ReadEntry(std::string_view text, std::size_t begin, std::size_t end, PrefsSalvage& out) {
    const std::string where = "text at line " + std::to_string(LineAt(text, begin));
    const std::string_view entry = text.substr(begin, end - begin);
    const std::size_t keyEnd =
        entry.empty() || entry[0] != '"' ? std::string_view::npos : StringEnd(entry, 0);
    Json key;
    std::string reason;
    bool repaired = false;
    if (keyEnd == std::string_view::npos ||
        !ParseAlone(entry.substr(0, keyEnd), key, reason, repaired)) {
        out.lost.push_back({where, "no entry of the form \"key\": value"});
        return;
    }
    const std::string name = key.get<std::string>();
    const std::string what = "entry \"" + name + "\"";
    const std::size_t colon = SkipSpace(entry, keyEnd);
    if (colon >= entry.size() || entry[colon] != ':') {
        out.lost.push_back(
            {what, "no ':' after its key, at line " + std::to_string(LineAt(text, begin + colon))});
        return;
    }
    std::string_view valueText = entry.substr(colon + 1);
    valueText = valueText.substr(0, valueText.find_last_not_of(SPACE) + 1);
    Json value;
    if (!ParseAlone(valueText, value, reason, repaired)) {
        out.lost.push_back({what, reason + ", at line " + std::to_string(LineAt(text, begin))});
        return;
    }
    if (repaired) {
        out.repaired.push_back(name);
    }
    out.entries.emplace_back(name, std::move(value));
}

}  // namespace

PrefsSalvage SalvagePrefs(std::string_view text) {
    PrefsSalvage out;
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') {
        return out;
    }
    at = SkipSpace(text, at + 1);
    while (at < text.size()) {
        if (text[at] == '}') {
            const std::size_t after = SkipSpace(text, at + 1);
            if (after < text.size()) {
                out.lost.push_back({"text at line " + std::to_string(LineAt(text, after)),
                                    "after the end of the object"});
            }
            return out;
        }
        const std::size_t end = EntryEnd(text, at);
        ReadEntry(text, at, end, out);
        if (end >= text.size()) {
            break;
        }
        at = SkipSpace(text, text[end] == ',' ? end + 1 : end);
    }
    return out;
}

}  // namespace engine
