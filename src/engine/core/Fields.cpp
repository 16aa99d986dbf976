#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

FieldVisitor::FieldVisitor(const nlohmann::json& node, std::string path)
    : node(node), path(std::move(path)) {}

void FieldVisitor::Fail(const std::string& where, const std::string& expected,
                        const std::string& found) {
    throw SceneDataError(where + ": expected " + expected + ", found " + found);
}

std::string FieldVisitor::Found(const nlohmann::json& j) {
    std::string text = j.dump();
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

std::string FieldVisitor::Number(double v) {
    std::ostringstream out;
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
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            std::string known;
            for (const auto& s : seen) {
                known += (known.empty() ? "" : ", ") + s;
            }
            Fail(Where(key), "a known field (" + (known.empty() ? "none" : known) + ")",
                 "an unknown field");
        }
    }
}

void FieldVisitor::Read(const nlohmann::json& j, bool& value, const std::string& where) {
    if (!j.is_boolean()) {
        Fail(where, "true or false", Found(j));
    }
    value = j.get<bool>();
}

void FieldVisitor::Read(const nlohmann::json& j, int& value, const std::string& where) {
    if (!j.is_number_integer()) {
        if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            value = static_cast<int>(j.get<double>());
            return;
        }
        Fail(where, "a whole number", Found(j));
    }
    // A huge unsigned number must not wrap into a small signed one.
    bool tooBig = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t{INT32_MAX};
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
    value = j.get<float>();
    if (!std::isfinite(value)) {
        Fail(where, "a finite number", Found(j));
    }
}

void FieldVisitor::Read(const nlohmann::json& j, std::string& value, const std::string& where) {
    if (!j.is_string()) {
        Fail(where, "a text", Found(j));
    }
    value = j.get<std::string>();
}

namespace {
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
        out[i] = j[i].get<float>();
    }
}
}  // namespace

void FieldVisitor::Read(const nlohmann::json& j, glm::vec2& value, const std::string& where) {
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
            rgba[i] = j[i].get<float>();
        }
        if (j.size() == 3) {
            rgba[3] = 1.0f;
        }
    } else if (j.is_object()) {
        const char* keys[4] = {"r", "g", "b", "a"};
        for (const auto& [key, v] : j.items()) {
            auto it = std::find(std::begin(keys), std::end(keys), key);
            if (it == std::end(keys) || !v.is_number()) {
                Fail(where, expected, Found(j));
            }
            rgba[it - std::begin(keys)] = v.get<float>();
        }
    } else {
        Fail(where, expected, Found(j));
    }
    for (float c : rgba) {
        if (!(c >= 0.0f && c <= 1.0f)) {
            Fail(where, expected, Found(j));
        }
    }
}

}  // namespace engine
