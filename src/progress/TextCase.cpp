/*
 * Upper-cases UTF-8 text one code point at a time: decode, look up the mapping, encode. The lookup
 * tries the special points first, then the runs of points that share an offset, and passes
 * everything else through unchanged. Both tables are searched by bisection, so they must stay
 * sorted by code point.
 */
#include "progress/TextCase.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace game {
namespace {

// Maps every step-th point from first to last, both included, to the point offset away. The step
// is used as a divisor, so it must not be 0.
struct UpperRun {
    uint32_t first;
    uint32_t last;
    int32_t offset;
    uint32_t step;
};

// A point whose upper form is appended as ready UTF-8 text, which lets one letter become several,
// as "ß" does.
struct UpperSpecial {
    uint32_t point;
    const char* upper;
};

#include "progress/UpperCaseTable.inc"

constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes one code point at `at`, advancing it; a malformed or overlong sequence, a surrogate
// or a value past U+10FFFF gives U+FFFD and skips one byte.
uint32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    uint32_t point = 0;
    // The smallest point that needs this many bytes. C0 80 decodes to 0, which is below 0x80, so
    // it is refused as overlong.
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    // Tested before the loop so that byte() never reads past the end of a sequence cut short.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives U+FFFD and then "A".
            ++at;
            return REPLACEMENT_CHARACTER;
        }
        // For C3 AB, 0x03 shifted left by 6 is 0xC0, and adding 0x2B gives 0xEB, "ë".
        point = (point << 6) | (next & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    at += static_cast<std::size_t>(length);
    return point;
}

void EncodeUtf8(uint32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

void AppendUpper(uint32_t point, std::string& out) {
    const auto special =
        std::lower_bound(std::begin(UPPER_SPECIALS), std::end(UPPER_SPECIALS), point,
                         [](const UpperSpecial& entry, uint32_t p) { return entry.point < p; });
    if (special != std::end(UPPER_SPECIALS) && special->point == point) {
        out += special->upper;
        return;
    }
    // The last run that starts at or before the point.
    const auto after =
        std::upper_bound(std::begin(UPPER_RUNS), std::end(UPPER_RUNS), point,
                         [](uint32_t p, const UpperRun& run) { return p < run.first; });
    if (after != std::begin(UPPER_RUNS)) {
        const UpperRun& run = *std::prev(after);
        // In a run starting at 0x101 with step 2, 0x103 would be mapped, while 0x102 would fall
        // through and be written unchanged.
        if (point <= run.last && (point - run.first) % run.step == 0) {
            // Signed arithmetic, because the offset can be negative: "a" (97) to "A" (65) is -32.
            EncodeUtf8(static_cast<uint32_t>(static_cast<int32_t>(point) + run.offset), out);
            return;
        }
    }
    EncodeUtf8(point, out);
}

}  // namespace

std::string ToUpperUtf8(std::string_view text) {
    std::string out;
    // A first guess only: the output can outgrow the input, since one bad byte becomes the three
    // bytes of U+FFFD.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        AppendUpper(DecodeUtf8(text, at), out);
    }
    return out;
}

}  // namespace game
