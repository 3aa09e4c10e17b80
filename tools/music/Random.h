// Deterministic noise source for the synthesizer: a xorshift generator with a
// fixed seed per use, so every build renders the same samples on every
// machine. It is not the C library's rand(), whose sequence differs between
// platforms and is shared with the demo's own draws.
#pragma once

#include <cstdint>

class Random {
 public:
  explicit Random(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}

  uint32_t nextInt() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }

  // Uniform in [-1, 1).
  float bipolar() { return float(int32_t(nextInt())) * (1.0f / 2147483648.0f); }

  // Uniform in [0, 1).
  float unit() { return float(nextInt() >> 8) * (1.0f / 16777216.0f); }

 private:
  uint32_t state;
};
