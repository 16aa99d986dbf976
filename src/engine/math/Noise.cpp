#include "engine/math/Noise.h"

#include <algorithm>

// NOTE: Debian's libstb already contains the compiled noise functions, so this file only
// includes the declarations; defining STB_PERLIN_IMPLEMENTATION here would duplicate them.
#include <stb_perlin.h>

namespace engine {

float PerlinNoise(float x, float y) {
    const float raw = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    return std::clamp(raw * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
