#pragma once
// Clamp, Lerp, LerpUnclamped, InverseLerp and MoveTowards for floats; the lerps for glm::vec3
// too.
//
//   speed = MoveTowards(speed, TOP_SPEED, ACCELERATION * dt);   // reaches it, never passes it
//   const float along = InverseLerp(startY, endY, y);           // 0 at startY, 1 at endY

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>

namespace engine {

// Small float helpers with the game's usual meanings: t outside [0, 1] is clamped by Lerp,
// left alone by LerpUnclamped.

[[nodiscard]] inline float Clamp(float value, float lo, float hi) {
    return std::max(lo, std::min(value, hi));
}

[[nodiscard]] inline float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

[[nodiscard]] inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

[[nodiscard]] inline glm::vec3 LerpUnclamped(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}

[[nodiscard]] inline glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where value lies between a and b, as a fraction in [0, 1]; 0 when a equals b.
[[nodiscard]] inline float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

// Steps current toward target by at most maxDelta, never past it.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

}  // namespace engine
