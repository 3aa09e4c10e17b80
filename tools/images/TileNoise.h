// Seeded, periodic gradient noise and its fractal sums, the raw material of
// every generated image. Coordinates are in lattice cells; the lattice wraps
// every `period` cells, so a picture that spans exactly one period in each
// direction tiles without a seam (the textures are drawn with GL_REPEAT).
// It keeps no state beyond the seed and uses no library random generator, so
// the same seed gives the same values on every machine and C library.
#pragma once

#include <cstdint>

// Avalanche hash of a lattice point; the building block of every random value.
uint32_t hashPoint(int x, int y, uint32_t seed);
// The same hash mapped to [0, 1).
float hashUnit(int x, int y, uint32_t seed);

class TileNoise {
 public:
  explicit TileNoise(uint32_t seed) : seed(seed) {}

  // Gradient noise in about [-1, 1] at (x, y), wrapping every `period` cells.
  float gradient(float x, float y, int period) const { return gradient(x, y, period, period); }
  // The same with separate periods across and down, for stretched streaks.
  float gradient(float x, float y, int periodX, int periodY) const;

  // Fractal sum over picture coordinates u, v in [0, 1): the first octave has
  // `period` cells across the picture, each further octave twice as many and
  // `gain` times the weight. Normalised to about [-1, 1].
  float fbm(float u, float v, int period, int octaves, float gain = 0.5f) const;

  // Sum of folded octaves (1 - |n|): sharp crests, for ridges and wisps. In [0, 1].
  float ridged(float u, float v, int period, int octaves, float gain = 0.5f) const;

 private:
  uint32_t seed;
};
