// A stereo sample buffer covering the whole track; instruments add into it,
// the mixer reads from it. Writes outside the track are dropped, so a tail
// that runs past the end cannot corrupt memory.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

struct StereoBuffer {
  explicit StereoBuffer(int64_t frames = 0) : left(size_t(frames), 0.0f), right(size_t(frames), 0.0f) {}

  int64_t frames() const { return int64_t(left.size()); }

  void add(int64_t i, float l, float r) {
    if (i < 0 || i >= frames()) return;
    left[size_t(i)] += l;
    right[size_t(i)] += r;
  }

  std::vector<float> left, right;
};

// Equal-power pan: pan -1 is hard left, 0 centre (-3 dB each side), 1 right.
inline void panGains(float pan, float& l, float& r) {
  float angle = (pan + 1.0f) * 0.785398163f;
  l = std::cos(angle);
  r = std::sin(angle);
}
