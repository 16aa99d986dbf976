/*
 * Encodes text byte by byte, asking Kept whether the rule leaves a byte as it is, so each byte of
 * a multi-byte character is escaped separately.
 */
#include "engine/core/PercentEncode.h"

namespace engine {

namespace {

bool Kept(unsigned char byte, const PercentRule& rule) {
    const bool letterOrDigit = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                               (byte >= '0' && byte <= '9');
    return letterOrDigit || (byte != '\0' && byte < 128 &&
                             rule.alsoKept.find(static_cast<char>(byte)) != std::string_view::npos);
}

}  // namespace

std::string PercentEncode(std::string_view text, const PercentRule& rule) {
    const char* const hex = rule.lowerCaseHex ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tested before Kept, so spaceAsPlus wins even when alsoKept contains a space.
        if (byte == ' ' && rule.spaceAsPlus) {
            escaped += '+';
        } else if (Kept(byte, rule)) {
            escaped += c;
        } else {
            escaped += '%';
            // The unsigned byte keeps both indexes within 0 to 15: 0xC3 gives C, then 3.
            escaped += hex[byte >> 4];
            escaped += hex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace engine
