// The helpers for JSON text of unknown origin: broken UTF-8 repaired byte by byte, nesting
// measured outside strings.
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(JsonText, EachByteOutsideAWellFormedUtf8SequenceBecomesOneReplacement) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
        std::size_t repaired;
    };
    const Case cases[] = {
        {"plain", "plain", 0},
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80",
         0},
        {"a\xFF"
         "b",
         "a" + R + "b", 1},
        {"\x80", R, 1},  // a continuation byte alone
        {"\xC3", R, 1},  // cut short at the end
        {"\xE6\x97"
         "x",
         R + R + "x", 2},                        // cut short before a plain byte
        {"\xC0\xAF", R + R, 2},                  // an overlong '/'
        {"\xED\xA0\x80", R + R + R, 3},          // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", R + R + R + R, 4},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        std::size_t repaired = 99;
        EXPECT_EQ(RepairUtf8(c.in, &repaired), c.out) << c.in;
        EXPECT_EQ(repaired, c.repaired) << c.in;
    }
}

TEST(JsonText, NestingCountsOnlyBracketsOutsideStrings) {
    EXPECT_EQ(LineNestedDeeperThan("[[]]", 2), 0);
    EXPECT_EQ(LineNestedDeeperThan("[\n[\n[]]]", 2), 3);
    EXPECT_EQ(LineNestedDeeperThan(R"(["[[[", "\"[[["])", 1), 0);
    EXPECT_EQ(LineNestedDeeperThan(R"({"a": {"b": 1}})", 1), 1);
}

}  // namespace
}  // namespace engine
