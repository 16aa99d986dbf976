#pragma once
// Scatter: a tiny fixed-seed sequence for placing decoration (sprinkles, pebbles). The art must
// come out the same in every run, and must not draw from the game's own random source.
#include <cstdint>

namespace game::art {

class Scatter {
public:
    explicit Scatter(uint32_t seed) : state(seed * 2654435761u + 1u) {}

    // A value in [0, 1).
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state;
};

}  // namespace game::art
