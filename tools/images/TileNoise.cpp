/*
 * Makes repeatable gradient noise from an integer hash, with no stored tables of random values.
 * The gradient method blends the contributions of the four lattice corners around a point,
 * wrapping corner indices so the pattern repeats. On top of it, fbm and ridged sum octaves of
 * doubling frequency and divide by the total weight.
 */
#include "tools/images/TileNoise.h"

#include <cmath>

// Unsigned arithmetic wraps on overflow, so negative coordinates are accepted and hash repeatably.
uint32_t hashPoint(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9e3779b9u;
  h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
  h = (h ^ (h >> 15)) * 0x2c1b3c6du;
  h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
  h = (h ^ (h >> 12)) * 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float hashUnit(int x, int y, uint32_t seed) { return (hashPoint(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

namespace {

// The % operator keeps the sign of i, so with period 8 an index of -1 is lifted to 7.
int wrap(int i, int period) {
  int m = i % period;
  return m < 0 ? m + period : m;
}

// Gradient at a lattice point: one of 16 evenly spread unit directions, so the
// noise has no preferred axis.
float dotGradient(int ix, int iy, uint32_t seed, float dx, float dy) {
  static const float Dirs[16][2] = {
      {1.0f, 0.0f},         {0.9238795f, 0.3826834f},   {0.7071068f, 0.7071068f},   {0.3826834f, 0.9238795f},
      {0.0f, 1.0f},         {-0.3826834f, 0.9238795f},  {-0.7071068f, 0.7071068f},  {-0.9238795f, 0.3826834f},
      {-1.0f, 0.0f},        {-0.9238795f, -0.3826834f}, {-0.7071068f, -0.7071068f}, {-0.3826834f, -0.9238795f},
      {0.0f, -1.0f},        {0.3826834f, -0.9238795f},  {0.7071068f, -0.7071068f},  {0.9238795f, -0.3826834f}};
  const float* d = Dirs[hashPoint(ix, iy, seed) >> 28];
  return d[0] * dx + d[1] * dy;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float TileNoise::gradient(float x, float y, int periodX, int periodY) const {
  float fx = std::floor(x), fy = std::floor(y);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  float dx = x - fx, dy = y - fy;
  // Wrapping comes before hashing: with period 4, x = 3.5 lies between corners 3 and 0.
  int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
  int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
  float n00 = dotGradient(xa, ya, seed, dx, dy);
  float n10 = dotGradient(xb, ya, seed, dx - 1.0f, dy);
  float n01 = dotGradient(xa, yb, seed, dx, dy - 1.0f);
  float n11 = dotGradient(xb, yb, seed, dx - 1.0f, dy - 1.0f);
  float u = fade(dx), v = fade(dy);
  float nx0 = n00 + (n10 - n00) * u;
  float nx1 = n01 + (n11 - n01) * u;
  // Plain 2D gradient noise peaks near 0.7; scale it to fill about [-1, 1].
  return (nx0 + (nx1 - nx0) * v) * 1.41f;
}

// Doubling p keeps a whole number of cells per tile in each octave. Period 4, three octaves and
// gain 0.5 give periods 4, 8, 16 and total weight 1.75. At least one octave is needed, or the
// division is 0 / 0.
float TileNoise::fbm(float u, float v, int period, int octaves, float gain) const {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  int p = period;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own lattice (seed offset) so crests do not line up.
    TileNoise octave(seed + 7919u * static_cast<uint32_t>(o));
    sum += octave.gradient(u * p, v * p, p) * weight;
    total += weight;
    weight *= gain;
    p *= 2;
  }
  return sum / total;
}

float TileNoise::ridged(float u, float v, int period, int octaves, float gain) const {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  int p = period;
  for (int o = 0; o < octaves; ++o) {
    TileNoise octave(seed + 104729u * static_cast<uint32_t>(o + 1));
    // Folding at zero turns the noise's zero crossings into crests of height 1, and squaring
    // narrows them.
    float n = 1.0f - std::fabs(octave.gradient(u * p, v * p, p));
    sum += n * n * weight;
    total += weight;
    weight *= gain;
    p *= 2;
  }
  return sum / total;
}
