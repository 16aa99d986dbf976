#include "engine/math/Random.h"

#include <algorithm>

namespace engine {

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits fit a float's mantissa exactly, so every step is representable and the
    // division by 2^24 - 1 reaches both 0 and 1.
    constexpr float STEPS = 16777215.0f;
    return static_cast<float>(bits >> 8) / STEPS;
}

float Random::Value() {
    return UnitFromBits(NextBits());
}

float Random::Range(float a, float b) {
    const float t = Value();
    const float result = a + (b - a) * t;
    // Rounding in (b - a) * t can land a hair outside the ends.
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Reject the top values that would make some results more likely than others.
    const uint64_t range = uint64_t{1} << 32;
    const uint64_t limit = range - range % span;
    uint64_t bits = NextBits();
    while (bits >= limit) {
        bits = NextBits();
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(bits % span));
}

}  // namespace engine
