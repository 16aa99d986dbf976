#pragma once
// A random source. The game's is a service of its World, seeded once before a run (the app from
// --seed, a test world from its seed), and drawn from by the components of that World:
//
//   world.Install(std::make_unique<Random>(seed));
//   const int lane = Service<Random>().Range(0, 3);              // 0, 1 or 2, in a component
//   const float tilt = Service<Random>().Range(-1.0f, 1.0f);

#include <cstdint>
#include <random>

namespace engine {

// Every random draw of the game goes through its World's source, so that a run is reproducible
// from its seed (--seed). The generator is a 32-bit Mersenne Twister, whose output sequence is
// fixed by the C++ standard; floats and integers are derived from its raw bits here rather than
// through std::uniform_*_distribution, whose results differ between standard libraries.
class Random {
public:
    // A fixed start, so even a source that is never seeded is reproducible.
    static constexpr uint32_t DEFAULT_SEED = 5489u;

    explicit Random(uint32_t seed = DEFAULT_SEED) : generator(seed) {}

    // Restarts the sequence; the same seed always gives the same draws.
    void InitState(uint32_t seed) { generator.seed(seed); }

    // A float in [0, 1], both ends included.
    [[nodiscard]] float Value();

    // A float in [a, b], both ends included (in [b, a] when b < a).
    [[nodiscard]] float Range(float a, float b);

    // An integer in [a, b), the upper end excluded; a when b <= a.
    [[nodiscard]] int Range(int a, int b);

    // Maps raw generator bits onto [0, 1]: 0 gives 0, all ones give exactly 1.
    [[nodiscard]] static float UnitFromBits(uint32_t bits);

private:
    [[nodiscard]] uint32_t NextBits() { return static_cast<uint32_t>(generator()); }

    std::mt19937 generator;
};

}  // namespace engine
