/*
 * Turns JSON values into typed component fields and stops the load with a SceneDataError at the
 * first value that does not fit. The visitor's call operator looks a name up through Find, which
 * also records it, and passes the value to the Read overload for the field's type. Finish then
 * compares the file's keys with the recorded names, so it must run after the last field is listed.
 * Nested records get a visitor of their own, and the path text handed down lets a message name the
 * exact place.
 */
#include "engine/core/Fields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/JsonText.h"

namespace engine {

FieldVisitor::FieldVisitor(const nlohmann::json& node, std::string path)
    : node(node), path(std::move(path)) {}

const nlohmann::json* FieldVisitor::Find(const char* name) {
    // Recorded even when the file lacks the field, so Finish can list every known name in its
    // message.
    seen.emplace_back(name);
    const auto it = node.find(name);
    return it == node.end() ? nullptr : &*it;
}

// A record is checked here before a visitor is made for it, because Find and Finish look its
// fields up by key.
void FieldVisitor::ExpectObject(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) {
        Fail(where, "an object", Found(j));
    }
}

std::size_t FieldVisitor::ListSize(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array()) {
        Fail(where, "a list", Found(j));
    }
    // Tested before the caller sizes its vector, so an overlong list is refused without allocating
    // its entries.
    if (j.size() > MAX_LIST_SIZE) {
        Fail(where, "a list of at most " + std::to_string(MAX_LIST_SIZE) + " entries",
             "a list of " + std::to_string(j.size()));
    }
    return j.size();
}

// The index is not checked here: the caller keeps it below what ListSize returned.
const nlohmann::json& FieldVisitor::Entry(const nlohmann::json& j, std::size_t i) {
    return j[i];
}

void FieldVisitor::Fail(const std::string& where, const std::string& expected,
                        const std::string& found) {
    throw SceneDataError(where + ": expected " + expected + ", found " + found);
}

namespace {
constexpr std::size_t PREVIEW_CHARS = 40;
}  // namespace

std::string FieldVisitor::Found(const nlohmann::json& j) {
    return JsonPreview(j, PREVIEW_CHARS);
}

std::string FieldVisitor::Name(std::string_view name) {
    constexpr std::size_t MAX_NAME = 60;
    if (name.size() <= MAX_NAME) {
        return std::string(name);
    }
    // A name of 100 characters shows its first 57, three dots and "(100 characters)".
    return std::string(name.substr(0, MAX_NAME - 3)) + "... (" + std::to_string(name.size()) +
           " characters)";
}

std::string FieldVisitor::Number(double v) {
    std::ostringstream out;
    // The stream's default format keeps messages short: 60 prints as "60", where std::to_string
    // would give "60.000000".
    out << v;
    return out.str();
}

void FieldVisitor::Check(bool ok, const char* name, const std::string& expected,
                         const std::string& found) {
    if (!ok) {
        Fail(Where(name), expected, found);
    }
}

void FieldVisitor::Finish() const {
    for (const auto& [key, value] : node.items()) {
        // The search is linear, over the names one record lists; the first unknown key ends the
        // load.
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            std::string known;
            for (const auto& s : seen) {
                known += (known.empty() ? "" : ", ") + s;
            }
            Fail(Where(Name(key)), "a known field (" + (known.empty() ? "none" : known) + ")",
                 "an unknown field");
        }
    }
}

void FieldVisitor::Read(const nlohmann::json& j, bool& value, const std::string& where) {
    // The numbers 0 and 1 are refused as well: there is no conversion from number to bool.
    if (!j.is_boolean()) {
        Fail(where, "true or false", Found(j));
    }
    value = j.get<bool>();
}

void FieldVisitor::Read(const nlohmann::json& j, int& value, const std::string& where) {
    if (!j.is_number_integer()) {
        // A number written as 3.0 is accepted as 3, while 3.5 falls through to the failure below.
        if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            // NOTE: casting a double outside the int range is undefined, so test it first.
            const double number = j.get<double>();
            if (number < double{INT32_MIN} || number > double{INT32_MAX}) {
                Fail(where, "a whole number that fits 32 bits", Found(j));
            }
            value = static_cast<int>(number);
            return;
        }
        Fail(where, "a whole number", Found(j));
    }
    // A huge unsigned number must not wrap into a small signed one.
    bool tooBig = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t{INT32_MAX};
    // The zero is a placeholder that is never stored, since tooBig fails the next test. 3000000000
    // is caught by the flag, and -3000000000, held as a signed number, by the lower bound.
    auto v = tooBig ? int64_t{0} : j.get<int64_t>();
    if (tooBig || v < INT32_MIN || v > INT32_MAX) {
        Fail(where, "a whole number that fits 32 bits", Found(j));
    }
    value = static_cast<int>(v);
}

void FieldVisitor::Read(const nlohmann::json& j, float& value, const std::string& where) {
    if (!j.is_number()) {
        Fail(where, "a number", Found(j));
    }
    // A double beyond the float range would become infinite (undefined as a cast).
    const double number = j.get<double>();
    // 1e39 is a finite double but lies above FLT_MAX, about 3.4e38, so it is refused.
    if (!std::isfinite(number) || std::fabs(number) > double{FLT_MAX}) {
        Fail(where, "a finite number", Found(j));
    }
    value = static_cast<float>(number);
}

void FieldVisitor::Read(const nlohmann::json& j, std::string& value, const std::string& where) {
    if (!j.is_string()) {
        Fail(where, "a text", Found(j));
    }
    value = j.get<std::string>();
}

namespace {
// Reads exactly N numbers into consecutive floats; a shorter or longer list is refused before
// anything is written.
template <int N>
void ReadFloats(const nlohmann::json& j, float* out, const std::string& where) {
    if (!j.is_array() || j.size() != N) {
        FieldVisitor::Fail(where, "a list of " + std::to_string(N) + " numbers",
                           FieldVisitor::Found(j));
    }
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            FieldVisitor::Fail(where, "a list of " + std::to_string(N) + " numbers",
                               FieldVisitor::Found(j));
        }
        const double number = j[i].get<double>();
        if (!std::isfinite(number) || std::fabs(number) > double{FLT_MAX}) {
            FieldVisitor::Fail(where, "a list of " + std::to_string(N) + " finite numbers",
                               FieldVisitor::Found(j));
        }
        out[i] = static_cast<float>(number);
    }
}
}  // namespace

void FieldVisitor::Read(const nlohmann::json& j, glm::vec2& value, const std::string& where) {
    // Passing the address of x relies on glm keeping the components next to each other in memory.
    ReadFloats<2>(j, &value.x, where);
}

void FieldVisitor::Read(const nlohmann::json& j, glm::vec3& value, const std::string& where) {
    ReadFloats<3>(j, &value.x, where);
}

void FieldVisitor::ReadColor(const nlohmann::json& j, float (&rgba)[4], const std::string& where) {
    const std::string expected = "a colour: [r, g, b, a] with values in [0, 1]";
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) {
            Fail(where, expected, Found(j));
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                Fail(where, expected, Found(j));
            }
            // The clamp keeps the cast within float's range without hiding a bad value: 1e300
            // becomes 2 and -5 becomes -1, and both still fail the [0, 1] test at the end.
            rgba[i] = static_cast<float>(std::clamp(j[i].get<double>(), -1.0, 2.0));
        }
        // Without a fourth entry the colour is opaque: [1, 0, 0] gives an alpha of 1, whatever the
        // field held before.
        if (j.size() == 3) {
            rgba[3] = 1.0f;
        }
    } else if (j.is_object()) {
        const char* keys[4] = {"r", "g", "b", "a"};
        // Here a channel left out keeps what the caller put in rgba, the field's current value:
        // {"a": 0.5} changes the alpha alone. An unknown key fails at once.
        for (const auto& [key, v] : j.items()) {
            auto it = std::find(std::begin(keys), std::end(keys), key);
            if (it == std::end(keys) || !v.is_number()) {
                Fail(where, expected, Found(j));
            }
            rgba[it - std::begin(keys)] =
                static_cast<float>(std::clamp(v.get<double>(), -1.0, 2.0));
        }
    } else {
        Fail(where, expected, Found(j));
    }
    for (float c : rgba) {
        // Written as a negated range test so that NaN fails too. It covers all four channels,
        // including those the file did not name.
        if (!(c >= 0.0f && c <= 1.0f)) {
            Fail(where, expected, Found(j));
        }
    }
}

}  // namespace engine
