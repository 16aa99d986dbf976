// Reading scene-set values of every supported kind, and the messages for wrong ones.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

enum class Outline { Round = 0, Square = 1, Star = 2 };
// The parameter has no name because only its type matters, to pick the overload for this enum. The
// count must grow with the enumerators: 3 makes [0, 2] the accepted range, so a fourth shape would
// be refused until this says 4.
constexpr int FieldEnumCount(Outline) {
    return 3;
}
enum class Loose { A = 0 };  // gives no count: any whole number is taken

struct Row {
    float frequency = 0.5f;
    Outline shape = Outline::Round;
    void Fields(FieldVisitor& v) {
        // The name given here is the key looked up in the JSON and also the one shown in messages,
        // and a value of 2 is refused against the range [0, 1].
        v("frequency", frequency, FieldRange{0, 1});
        v("shape", shape);
    }
};

// The defaults differ from the values the first test loads, so a field that was skipped by mistake
// cannot pass as one that was read.
struct Everything {
    bool flag = false;
    int count = 1;
    float scale = 1.0f;
    std::string text = "default";
    glm::vec2 size{1, 1};
    glm::vec3 offset{0, 0, 0};
    Color tint{1, 1, 1, 1};
    Outline shape = Outline::Square;
    Loose loose = Loose::A;
    std::vector<int> numbers;
    std::vector<Row> rows;
    // The order of the calls shows in messages: the unknown field message lists the known names as
    // visited, which is why a test can look for "flag, count".
    void Fields(FieldVisitor& v) {
        v("flag", flag);
        v("count", count);
        v("scale", scale);
        v("text", text);
        v("size", size);
        v("offset", offset);
        v("tint", tint);
        v("shape", shape);
        v("loose", loose);
        v("numbers", numbers);
        v("rows", rows);
    }
};

void Load(Everything& e, const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);
    // This text is put in front of the field's name in each message, so an error reads "object
    // 'o', component Everything, field count" and so on.
    FieldVisitor v(j, "object 'o', component Everything, field ");
    e.Fields(v);
    // Finish comes after Fields because a key in the JSON can be called unknown only once all the
    // known names have been visited.
    v.Finish();
}

// Returns the message, or "no error" when the load succeeds. Only SceneDataError is caught, so
// text that is not valid JSON fails the test with its own exception rather than passing as a field
// error.
std::string ErrorOf(const std::string& text) {
    Everything e;
    try {
        Load(e, text);
    } catch (const SceneDataError& error) {
        return error.what();
    }
    return "no error";
}

TEST(Fields, ReadsEveryKindAndLeavesMissingOnesAlone) {
    Everything e;
    // Some values are loosely typed on purpose: 4.0 is whole and so fits an int, 2 is taken for a
    // float, and 40 is accepted for Loose, which has no enumerator of that value.
    Load(e, R"({ "flag": true, "count": 4.0, "scale": 2, "text": "hi", "size": [2, 3],
                 "offset": [1, 2, 3], "tint": [0.5, 0.25, 0], "shape": 2, "loose": 40,
                 "numbers": [1, 2, 3],
                 "rows": [ { "frequency": 0.1 }, { "shape": 1 } ] })");
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, 4);
    EXPECT_EQ(e.scale, 2.0f);
    EXPECT_EQ(e.text, "hi");
    EXPECT_EQ(e.size, glm::vec2(2, 3));
    EXPECT_EQ(e.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(e.tint.r, 0.5f);
    EXPECT_EQ(e.tint.b, 0.0f);
    EXPECT_EQ(e.tint.a, 1.0f);  // three values: opaque
    EXPECT_EQ(e.shape, Outline::Star);
    EXPECT_EQ(static_cast<int>(e.loose), 40);
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e.rows.size(), 2u);
    // Exact equality holds because 0.1 read as a double and narrowed to float gives the same float
    // as the literal 0.1f.
    EXPECT_EQ(e.rows[0].frequency, 0.1f);
    EXPECT_EQ(e.rows[0].shape, Outline::Round);  // a missing field of a row keeps the default
    EXPECT_EQ(e.rows[1].frequency, 0.5f);
    EXPECT_EQ(e.rows[1].shape, Outline::Square);

    Everything untouched;
    Load(untouched, "{}");
    EXPECT_EQ(untouched.text, "default");
    EXPECT_EQ(untouched.shape, Outline::Square);

    Everything colour;
    // A colour written as an object sets its channels one by one, so red, which is not named,
    // keeps its default of 1.
    Load(colour, R"({ "tint": { "g": 0.5 } })");
    EXPECT_EQ(colour.tint.r, 1.0f);
    EXPECT_EQ(colour.tint.g, 0.5f);
}

TEST(Fields, AWrongValueNamesTheFieldWhatWasExpectedAndWhatWasFound) {
    // Each part is searched for on its own, so the wording between the parts may change without
    // breaking a case.
    struct Case {
        const char* file;
        std::vector<const char*> parts;
    };
    // The limits come from the target types. 1e39 is a valid double but lies beyond the largest
    // float, about 3.4e38, and 1e10 lies beyond the largest 32-bit int, 2147483647. Indices in a
    // path count from zero, so the fault in the second row is reported as rows[1].
    const Case cases[] = {
        {R"({ "flag": 1 })", {"field flag", "true or false", "found 1"}},
        {R"({ "text": 3 })", {"field text", "a text", "found 3"}},
        {R"({ "scale": "big" })", {"field scale", "a number", "\"big\""}},
        {R"({ "scale": 1e39 })", {"field scale", "finite"}},
        {R"({ "offset": [1, 2] })", {"field offset", "3 numbers", "[1,2]"}},
        {R"({ "size": [1, "x"] })", {"field size", "2 numbers"}},
        {R"({ "tint": [2, 0, 0] })", {"field tint", "colour", "[2,0,0]"}},
        {R"({ "tint": { "q": 1 } })", {"field tint", "colour"}},
        {R"({ "shape": 3 })", {"field shape", "[0, 2]", "found 3"}},
        {R"({ "shape": -1 })", {"field shape", "[0, 2]", "found -1"}},
        {R"({ "numbers": 5 })", {"field numbers", "a list", "found 5"}},
        {R"({ "numbers": [1, "two"] })", {"field numbers[1]", "whole number", "\"two\""}},
        {R"({ "rows": [ {}, { "frequency": 2 } ] })", {"field rows[1].frequency", "[0, 1]", "2"}},
        {R"({ "rows": [ { "shape": 9 } ] })", {"field rows[0].shape", "[0, 2]", "9"}},
        {R"({ "rows": [ { "often": 1 } ] })", {"field rows[0].often", "unknown", "frequency"}},
        {R"({ "rows": [ 4 ] })", {"field rows[0]", "an object", "4"}},
        {R"({ "extra": 1 })", {"field extra", "unknown field", "flag, count"}},
        // Too big for an int: refused with the value as the file holds it, not a wrapped one.
        {R"({ "count": 1e10 })", {"field count", "32 bits", "found 10000000000"}},
        {R"({ "count": -1e308 })", {"field count", "32 bits", "-1e+308"}},
        {R"({ "offset": [1, 2, 1e39] })", {"field offset", "finite"}},
        {R"({ "rows": [ { "frequency": 1e300 } ] })", {"field rows[0].frequency", "finite"}},
    };
    for (const Case& c : cases) {
        // Adds the JSON text to any failure below, since all the cases share the same checks.
        SCOPED_TRACE(c.file);
        std::string error = ErrorOf(c.file);
        EXPECT_THAT(error, HasSubstr("object 'o', component Everything"));
        for (const char* part : c.parts) {
            EXPECT_THAT(error, HasSubstr(part));
        }
    }
}

TEST(Fields, ARangedFieldNamesTheValueAsWritten) {
    struct Ranged {
        int lives = 3;
        float speed = 1.0f;
        void Fields(FieldVisitor& v) {
            v("lives", lives, FieldRange{1, 9});
            v("speed", speed, FieldRange{0, 10});
        }
    };
    // Finish is not called, since both inputs use only known names and the range is checked during
    // Fields.
    const auto errorOf = [](const char* text) -> std::string {
        Ranged r;
        const nlohmann::json j = nlohmann::json::parse(text);
        FieldVisitor v(j, "field ");
        try {
            r.Fields(v);
        } catch (const SceneDataError& e) {
            return e.what();
        }
        return "no error";
    };
    // 12.0 is whole and passes as an int, so it is the range that refuses it, and the message
    // keeps the ".0" of the file.
    EXPECT_THAT(errorOf(R"({ "lives": 12.0 })"), HasSubstr("[1, 9], found 12.0"));
    // -3e38 still fits in a float, so it gets past the check for finite values and is stopped by
    // the range.
    EXPECT_THAT(errorOf(R"({ "speed": -3e38 })"), HasSubstr("[0, 10], found -3e+38"));
}

TEST(Fields, AListLongerThanAnyDesignerNeedsIsRefused) {
    nlohmann::json rows = nlohmann::json::array();
    // The <= makes one entry more than the limit, 1001 rows. Each is an empty object, which is a
    // valid Row, so only the length can be refused.
    for (std::size_t i = 0; i <= FieldVisitor::MAX_LIST_SIZE; ++i) {
        rows.push_back(nlohmann::json::object());
    }
    const std::string error = ErrorOf(nlohmann::json{{"rows", rows}}.dump());
    EXPECT_THAT(error, HasSubstr("field rows"));
    EXPECT_THAT(error, HasSubstr("at most 1000 entries"));
    // With one row removed the list has exactly 1000 entries and loads, which shows that the limit
    // itself is allowed.
    rows.erase(rows.begin());
    EXPECT_EQ(ErrorOf(nlohmann::json{{"rows", rows}}.dump()), "no error");
}

TEST(Fields, ADeeplyNestedValueIsShownAsABoundedPreview) {
    // 50,000 levels: a recursive dump of it would overflow the stack.
    const std::string text = std::string(50000, '[') + "7" + std::string(50000, ']');
    const nlohmann::json deep = nlohmann::json::parse(text);
    const std::string shown = FieldVisitor::Found(deep);
    // A preview is at most 40 characters, here 37 brackets and the three dots.
    EXPECT_EQ(shown, std::string(37, '[') + "...");
    // The same value goes through a whole load as well: a list is wrong for a text field, so the
    // error message has to preview it.
    EXPECT_THAT(ErrorOf("{ \"text\": " + text + " }"), HasSubstr("found [[[["));
}

TEST(Fields, PreviewsShowTheStartOfEachKindOfValue) {
    struct Case {
        const char* json;
        std::string shown;
    };
    // Values are shown in compact form, without the spaces of the input. The last case is cut at
    // 40 characters: a bracket, a quote, 35 digits and three dots, with no closing quote or
    // bracket.
    const Case cases[] = {
        {R"({"a": [1, {"b": null}], "c": true})", R"({"a":[1,{"b":null}],"c":true})"},
        {R"([])", "[]"},
        {R"({})", "{}"},
        {R"("short")", "\"short\""},
        {R"(2.5)", "2.5"},
        {R"(["0123456789012345678901234567890123456789"])",
         R"(["01234567890123456789012345678901234...)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldVisitor::Found(nlohmann::json::parse(c.json)), c.shown) << c.json;
    }
    // A megabyte string is cut before it is escaped, not after.
    EXPECT_EQ(FieldVisitor::Found(std::string(1 << 20, 'x')).size(), 40u);
}

TEST(Fields, LongNamesAreCutShortInMessages) {
    EXPECT_EQ(FieldVisitor::Name("GameManager"), "GameManager");
    const std::string shown = FieldVisitor::Name(std::string(1 << 20, 'n'));
    // A long name keeps its first 57 characters, which with the dots makes 60, and then its full
    // length: 1 << 20 is 1048576.
    EXPECT_EQ(shown, std::string(57, 'n') + "... (1048576 characters)");
    // An unknown key comes from the scene file and can be of any length, so its name has to be
    // shortened in the message too.
    EXPECT_THAT(ErrorOf("{ \"" + std::string(5000, 'q') + "\": 1 }"),
                HasSubstr("(5000 characters)"));
}

TEST(Fields, ALongFoundValueIsShortened) {
    // In compact form the list takes 45 characters, four numbers of ten digits, three commas and
    // two brackets, just over the 40 a preview may have.
    std::string error = ErrorOf(R"({ "text": [1111111111, 2222222222, 3333333333, 4444444444] })");
    EXPECT_THAT(error, HasSubstr("..."));
    EXPECT_LT(error.size(), 160u);
}

}  // namespace
}  // namespace engine
