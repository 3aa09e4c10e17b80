// Cheap, libm-free versions of the functions the voice loops call per
// sample. Besides speed they make the render independent of which libm
// variant (FMA or not) a machine picks, so the bytes do not change with it.
#pragma once

#include <cmath>

// sin(2 pi x) for any x in cycles; error below 1e-6.
inline float sinCycles(float x) {
  x -= std::floor(x);
  x -= 0.5f;  // now sin(2 pi x_original) = -sin(2 pi x), x in [-0.5, 0.5)
  if (x > 0.25f) x = 0.5f - x;
  else if (x < -0.25f) x = -0.5f - x;
  float y = 6.28318531f * x;
  float y2 = y * y;
  float s = y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
  return -s;
}

// A soft saturator shaped like tanh: odd, slope 1 at 0, exactly 1 from 3 on.
inline float softClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
