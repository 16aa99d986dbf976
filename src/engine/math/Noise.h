#pragma once
// Two-dimensional Perlin noise: a gradient at every whole-number point of the plane, picked by
// a fixed permutation of 0..255 (so the pattern repeats every 256 units), blended across each
// cell with the quintic fade curve. Values lie in [0, 1] (clamped to it), are 0.5 on every
// whole-number point, and are the same for the same point on every run and machine.

namespace engine {

[[nodiscard]] float PerlinNoise(float x, float y);

}  // namespace engine
