// Percent-encoding: the URL rule pinned byte by byte, and what a rule of one's own changes.
#include "engine/core/PercentEncode.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(PercentEncode, TheUrlRuleKeepsUnreservedCharactersAndEncodesTheRest) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"I scored 42!", "I%20scored%2042%21"},
        {"a&b=c?d/e#f", "a%26b%3Dc%3Fd%2Fe%23f"},
        {"100% + more", "100%25%20%2B%20more"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"line\nbreak", "line%0Abreak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentEncode(c.text, URL_UNRESERVED), c.escaped) << c.text;
    }
}

// Every byte value, sixteen to a row, so a change to how any one is written shows.
const char* const EVERY_BYTE_AS_URL[16] = {
    "%00%01%02%03%04%05%06%07%08%09%0A%0B%0C%0D%0E%0F",
    "%10%11%12%13%14%15%16%17%18%19%1A%1B%1C%1D%1E%1F",
    "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C-.%2F",
    "0123456789%3A%3B%3C%3D%3E%3F",
    "%40ABCDEFGHIJKLMNO",
    "PQRSTUVWXYZ%5B%5C%5D%5E_",
    "%60abcdefghijklmno",
    "pqrstuvwxyz%7B%7C%7D~%7F",
    "%80%81%82%83%84%85%86%87%88%89%8A%8B%8C%8D%8E%8F",
    "%90%91%92%93%94%95%96%97%98%99%9A%9B%9C%9D%9E%9F",
    "%A0%A1%A2%A3%A4%A5%A6%A7%A8%A9%AA%AB%AC%AD%AE%AF",
    "%B0%B1%B2%B3%B4%B5%B6%B7%B8%B9%BA%BB%BC%BD%BE%BF",
    "%C0%C1%C2%C3%C4%C5%C6%C7%C8%C9%CA%CB%CC%CD%CE%CF",
    "%D0%D1%D2%D3%D4%D5%D6%D7%D8%D9%DA%DB%DC%DD%DE%DF",
    "%E0%E1%E2%E3%E4%E5%E6%E7%E8%E9%EA%EB%EC%ED%EE%EF",
    "%F0%F1%F2%F3%F4%F5%F6%F7%F8%F9%FA%FB%FC%FD%FE%FF",
};

TEST(PercentEncode, EveryByteValueIsWrittenAsTheUrlRuleSays) {
    for (int row = 0; row < 16; ++row) {
        std::string bytes;
        for (int column = 0; column < 16; ++column) {
            bytes += static_cast<char>(row * 16 + column);
        }
        EXPECT_EQ(PercentEncode(bytes, URL_UNRESERVED), EVERY_BYTE_AS_URL[row])
            << "bytes from " << row * 16;
    }
}

TEST(PercentEncode, ARuleNamesWhatStaysHowASpaceIsWrittenAndTheHexCase) {
    struct Case {
        PercentRule rule;
        const char* escaped;
    };
    const Case cases[] = {
        {{}, "a%20b%2A%2Fc%C3%A9"},
        {{.alsoKept = "*"}, "a%20b*%2Fc%C3%A9"},
        {{.spaceAsPlus = true}, "a+b%2A%2Fc%C3%A9"},
        {{.lowerCaseHex = true}, "a%20b%2a%2fc%c3%a9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentEncode("a b*/c\xc3\xa9", c.rule), c.escaped);
    }
    // A rule's own characters never let a byte outside ASCII or a zero byte through.
    EXPECT_EQ(PercentEncode(std::string("\0\xe9", 2), {.alsoKept = std::string_view("\0\xe9", 2)}),
              "%00%E9");
}

}  // namespace
}  // namespace engine
