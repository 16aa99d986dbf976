#pragma once
// The random source of the whole game. Seed it once before a run (the app from --seed, a test
// world from its seed), then draw from anywhere on the main thread:
//
//   Random::InitState(seed);
//   const int lane = Random::Range(0, 3);              // 0, 1 or 2
//   const float tilt = Random::Range(-1.0f, 1.0f);

#include <cstdint>

namespace engine {

// The game's one random source. Every random draw goes through here so that a run is
// reproducible from its seed (--seed). The generator is a 32-bit Mersenne Twister, whose
// output sequence is fixed by the C++ standard; floats and integers are derived from its raw
// bits here rather than through std::uniform_*_distribution, whose results differ between
// standard libraries.
class Random {
public:
    // Restarts the sequence; the same seed always gives the same draws.
    static void InitState(uint32_t seed);

    // A float in [0, 1], both ends included.
    [[nodiscard]] static float Value();

    // A float in [a, b], both ends included (in [b, a] when b < a).
    [[nodiscard]] static float Range(float a, float b);

    // An integer in [a, b), the upper end excluded; a when b <= a.
    [[nodiscard]] static int Range(int a, int b);

    // Maps raw generator bits onto [0, 1]: 0 gives 0, all ones give exactly 1.
    [[nodiscard]] static float UnitFromBits(uint32_t bits);

private:
    [[nodiscard]] static uint32_t NextBits();
};

}  // namespace engine
