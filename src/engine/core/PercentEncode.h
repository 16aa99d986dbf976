#pragma once
// Percent-encoding text for a link, by the rule of the place it goes in:
//
//   link += "?text=" + PercentEncode(text, URL_UNRESERVED);  // "I scored 42!": I%20scored%2042%21
//
// ASCII letters and digits always stay as they are; a rule names the other characters that stay,
// how a space is written and the case of the hex digits. Every other byte, control and non-ASCII
// ones included, becomes "%" and two hex digits.
#include <string>
#include <string_view>

namespace engine {

struct PercentRule {
    // The ASCII characters besides letters and digits that stay as they are.
    std::string_view alsoKept = {};
    // A space becomes "+" (the form encoding) instead of "%20".
    bool spaceAsPlus = false;
    // "%2f" instead of "%2F".
    bool lowerCaseHex = false;
};

// RFC 3986's unreserved characters stay: letters, digits and "-._~"; a space is %20.
inline constexpr PercentRule URL_UNRESERVED{.alsoKept = "-._~"};

[[nodiscard]] std::string PercentEncode(std::string_view text, const PercentRule& rule);

}  // namespace engine
