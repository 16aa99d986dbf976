#pragma once
// Colours as four floats in [0, 1], written in code as 0xRRGGBBAA.
//
//   constexpr Color GREEN = Color::FromHex(0x3CC46BFF);
//   image.color = Lerp(GREEN, Color{}, fade);   // toward opaque white; fade clamped to [0, 1]

#include <cstdint>

#include "engine/math/MathUtil.h"

namespace engine {

// A colour as four floats in [0, 1]; the default is opaque white.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;

    // 0xRRGGBBAA, as colours are written in design notes.
    [[nodiscard]] static constexpr Color FromHex(uint32_t rgba) {
        return {Channel(rgba >> 24), Channel(rgba >> 16), Channel(rgba >> 8), Channel(rgba)};
    }

private:
    static constexpr float Channel(uint32_t bits) {
        return static_cast<float>(bits & 0xFFu) / 255.0f;
    }
};

[[nodiscard]] inline Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {LerpUnclamped(from.r, to.r, t), LerpUnclamped(from.g, to.g, t),
            LerpUnclamped(from.b, to.b, t), LerpUnclamped(from.a, to.a, t)};
}

[[nodiscard]] inline Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

}  // namespace engine
