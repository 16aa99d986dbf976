#pragma once
// Scene-set values. A component lists each of its designer-set fields once:
//
//   void Fields(FieldVisitor& v) override {
//       v("reviveWaitTime", reviveWaitTime, FieldRange{0, 60});
//       v("itemData", itemData);              // a list of records with their own Fields
//   }
//
// The same list reads the scene's data file and reports what is wrong with it: a field of the
// wrong kind, out of range, or unknown stops the scene load with one message naming the file,
// the object, the field, what was expected and what was found. A field missing from the file
// keeps its construction default. Supported: bool, int, float, std::string, enumerations (as
// their integer value, checked against FieldEnumCount where the type gives one), glm::vec2/vec3,
// colours ([r, g, b, a] or {"r":..}), lists, and records with a `void Fields(FieldVisitor&)`
// member.
#include <concepts>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An enumeration whose values run from 0 to count - 1 says so with a free function next to it,
// `constexpr int FieldEnumCount(E) { return count; }`; a file naming any other value is refused.
template <class E>
concept CountedEnum = std::is_enum_v<E> && requires(E e) {
    { FieldEnumCount(e) } -> std::convertible_to<int>;
};

struct FieldRange {
    double min;
    double max;
};

class FieldVisitor {
public:
    // No designer table comes near this; a longer list is a mistake (or an attack) that would
    // only slow every load and every lookup.
    static constexpr std::size_t MAX_LIST_SIZE = 1000;

    FieldVisitor(const nlohmann::json& node, std::string path);

    template <class T>
    void operator()(const char* name, T& value) {
        if (const nlohmann::json* found = Find(name)) {
            Read(*found, value, Where(name));
        }
    }

    template <class T>
    requires std::is_arithmetic_v<T>
    void operator()(const char* name, T& value, FieldRange range) {
        const nlohmann::json* found = Find(name);
        if (!found) {
            return;
        }
        Read(*found, value, Where(name));
        // NaN fails both tests, so it is refused too.
        if (!(static_cast<double>(value) >= range.min && static_cast<double>(value) <= range.max)) {
            Fail(Where(name), "a value in [" + Number(range.min) + ", " + Number(range.max) + "]",
                 Found(*found));
        }
    }

    // For rules between fields: fails the load when `ok` is false.
    void Check(bool ok, const char* name, const std::string& expected, const std::string& found);
    // Fails the load if the file holds a field that was never listed.
    void Finish() const;

    [[noreturn]] static void Fail(const std::string& where, const std::string& expected,
                                  const std::string& found);
    // A short preview of a value as written (its first characters), for messages.
    [[nodiscard]] static std::string Found(const nlohmann::json& j);
    // A name from a file, cut short when it is too long to show whole.
    [[nodiscard]] static std::string Name(std::string_view name);
    [[nodiscard]] static std::string Number(double v);

private:
    // The templates below reach the JSON only through these, so the units that list fields
    // need no more of the JSON library than its declarations.
    // Marks the field as listed; its value in the file, or null when the file leaves it out.
    [[nodiscard]] const nlohmann::json* Find(const char* name);
    static void ExpectObject(const nlohmann::json& j, const std::string& where);
    // The number of entries, after checking that j is a list of an acceptable length.
    [[nodiscard]] static std::size_t ListSize(const nlohmann::json& j, const std::string& where);
    [[nodiscard]] static const nlohmann::json& Entry(const nlohmann::json& j, std::size_t i);

    [[nodiscard]] std::string Where(const std::string& name) const {
        return !path.empty() && path.back() == ' ' ? path + name : path + "." + name;
    }

    static void Read(const nlohmann::json& j, bool& value, const std::string& where);
    static void Read(const nlohmann::json& j, int& value, const std::string& where);
    static void Read(const nlohmann::json& j, float& value, const std::string& where);
    static void Read(const nlohmann::json& j, std::string& value, const std::string& where);
    static void Read(const nlohmann::json& j, glm::vec2& value, const std::string& where);
    static void Read(const nlohmann::json& j, glm::vec3& value, const std::string& where);

    template <class E>
    requires std::is_enum_v<E>
    static void Read(const nlohmann::json& j, E& value, const std::string& where) {
        int raw = static_cast<int>(value);
        Read(j, raw, where);
        if constexpr (CountedEnum<E>) {
            const int count = FieldEnumCount(E{});
            if (raw < 0 || raw >= count) {
                Fail(where, "a whole number in [0, " + std::to_string(count - 1) + "]", Found(j));
            }
        }
        value = static_cast<E>(raw);
    }

    template <class C>
    requires requires(C c) {
        c.r;
        c.g;
        c.b;
        c.a;
    }
    static void Read(const nlohmann::json& j, C& value, const std::string& where) {
        float rgba[4] = {value.r, value.g, value.b, value.a};
        ReadColor(j, rgba, where);
        value.r = rgba[0];
        value.g = rgba[1];
        value.b = rgba[2];
        value.a = rgba[3];
    }
    static void ReadColor(const nlohmann::json& j, float (&rgba)[4], const std::string& where);

    template <class R>
    requires requires(R r, FieldVisitor& v) { r.Fields(v); }
    static void Read(const nlohmann::json& j, R& record, const std::string& where) {
        ExpectObject(j, where);
        FieldVisitor inner(j, where);
        record.Fields(inner);
        inner.Finish();
    }

    template <class T>
    static void Read(const nlohmann::json& j, std::vector<T>& list, const std::string& where) {
        const std::size_t size = ListSize(j, where);
        std::vector<T> read(size);
        for (std::size_t i = 0; i < size; ++i) {
            Read(Entry(j, i), read[i], where + "[" + std::to_string(i) + "]");
        }
        list = std::move(read);
    }

    const nlohmann::json& node;
    std::string path;
    std::vector<std::string> seen;
};

}  // namespace engine
