#pragma once

namespace engine {

// Two-dimensional Perlin noise in about [0, 1] (clamped to it). Smooth in x and y, the same
// value for the same point on every run; whole-number points give 0.5.
[[nodiscard]] float PerlinNoise(float x, float y);

}  // namespace engine
