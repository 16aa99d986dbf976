#include "engine/math/Noise.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Ken Perlin's reference permutation, twice over so that a cell plus one never wraps.
constexpr uint8_t BASE[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

struct Permutation {
    uint8_t p[512];
    constexpr Permutation() : p() {
        for (int i = 0; i < 512; ++i) {
            p[i] = BASE[i & 255];
        }
    }
};
constexpr Permutation PERM;

// Eight unit gradients, 45 degrees apart.
constexpr float D = 0.70710678f;
constexpr float GRAD_X[8] = {1.0f, D, 0.0f, -D, -1.0f, -D, 0.0f, D};
constexpr float GRAD_Y[8] = {0.0f, D, 1.0f, D, 0.0f, -D, -1.0f, -D};

// The gradient each entry of the permutation picks, looked up once here rather than per corner.
struct Gradient {
    float x;
    float y;
};
struct Gradients {
    Gradient g[512];
    constexpr Gradients() : g() {
        for (int i = 0; i < 512; ++i) {
            g[i] = {GRAD_X[PERM.p[i] & 7], GRAD_Y[PERM.p[i] & 7]};
        }
    }
};
constexpr Gradients GRADIENT;

// With unit gradients the noise stays within +-sqrt(1/2); this maps that span onto 0..1.
constexpr float TO_UNIT = D;

// Far outside this (and for NaN) the float has no fraction left to blend; such coordinates
// are read as 0 rather than overflowing the conversion to int.
constexpr float LIMIT = 1.0e9f;

// One coordinate as the noise reads it: its cell (wrapped to 0..255), its distances from the
// cell's two corners and the fade curve there.
struct Axis {
    int cell = 0;
    float near = 0.0f;
    float far = 0.0f;
    float fade = 0.0f;
};

[[gnu::always_inline]] inline Axis Prepare(float t) {
    const float safe = (t > -LIMIT && t < LIMIT) ? t : 0.0f;
    int lower = static_cast<int>(safe);
    if (safe < static_cast<float>(lower)) {
        --lower;  // the conversion rounds toward zero; the cell starts below
    }
    const float f = safe - static_cast<float>(lower);
    return {lower & 255, f, f - 1.0f, f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f)};
}

// Across one cell, at a fixed x, the blend along x of the lower two corners is a + b * y.near
// and that of the upper two is c + d * y.far: the gradients' x parts only meet the fixed x.
struct Cell {
    float a;
    float b;
    float c;
    float d;
};

[[gnu::always_inline]] inline Cell Blend(const Axis& x, int yCell) {
    const int lower = PERM.p[x.cell] + yCell;
    const int upper = PERM.p[x.cell + 1] + yCell;
    const Gradient g00 = GRADIENT.g[lower];
    const Gradient g10 = GRADIENT.g[upper];
    const Gradient g01 = GRADIENT.g[lower + 1];
    const Gradient g11 = GRADIENT.g[upper + 1];
    const float u = x.fade;
    const float x00 = g00.x * x.near;
    const float x01 = g01.x * x.near;
    return {x00 + u * (g10.x * x.far - x00), g00.y + u * (g10.y - g00.y),
            x01 + u * (g11.x * x.far - x01), g01.y + u * (g11.y - g01.y)};
}

[[gnu::always_inline]] inline float Value(const Cell& k, const Axis& y) {
    const float low = k.a + k.b * y.near;
    const float high = k.c + k.d * y.far;
    const float n = low + y.fade * (high - low);
    return std::min(std::max(0.5f + n * TO_UNIT, 0.0f), 1.0f);
}

}  // namespace

float PerlinNoise(float x, float y) {
    const Axis ay = Prepare(y);
    return Value(Blend(Prepare(x), ay.cell), ay);
}

}  // namespace engine
