#pragma once
// Two-dimensional Perlin noise: a gradient at every whole-number point of the plane, picked by
// a fixed permutation of 0..255 (so the pattern repeats every 256 units), blended across each
// cell with the quintic fade curve. Values lie in [0, 1] (clamped to it), are 0.5 on every
// whole-number point, and are the same for the same point on every run and machine.
//
// PerlinNoiseLattice gives the noise at every crossing of a set of x and y values, bit for bit
// what PerlinNoise gives point by point, but prepares each x and each y once: a grid of heights
// costs a few dozen instructions per point.
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

[[nodiscard]] float PerlinNoise(float x, float y);

// One coordinate as the noise reads it: its cell (wrapped to 0..255), its distances from the
// cell's two corners and the fade curve there.
struct NoiseAxis {
    int cell = 0;
    float near = 0.0f;
    float far = 0.0f;
    float fade = 0.0f;
};

// Scratch space of PerlinNoiseLattice, kept by the caller so that repeated lattices allocate
// nothing once it has grown.
struct NoiseLatticeScratch {
    std::vector<NoiseAxis> ys;
};

// out[i * ys.size() + j] = PerlinNoise(xs[i], ys[j]); `out` is resized to xs.size() * ys.size()
// values (without allocating once it has held as many).
void PerlinNoiseLattice(std::span<const float> xs, std::span<const float> ys,
                        std::vector<float>& out, NoiseLatticeScratch& scratch);

}  // namespace engine
