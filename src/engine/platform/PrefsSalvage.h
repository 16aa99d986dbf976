#pragma once
// Reading what is left of a prefs.json that the JSON parser refuses as a whole (one broken
// byte, a NaN, a number too large for a double, text after the end): the file is cut into its
// top-level entries and each is parsed alone, so one damaged entry costs only itself.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrefsSalvage {
    struct Lost {
        std::string what;    // `entry "KEY"`, or `text at line N` when no key can be read
        std::string reason;  // why it could not be read
    };
    // The entries read, in file order (a later one of the same key wins, as in a whole parse).
    std::vector<std::pair<std::string, nlohmann::json>> entries;
    std::vector<Lost> lost;
    // Keys of entries read with U+FFFD in place of bytes that are not UTF-8.
    std::vector<std::string> repaired;
};

// Nothing at all when the text does not even start as a JSON object.
[[nodiscard]] PrefsSalvage SalvagePrefs(std::string_view text);

}  // namespace engine
