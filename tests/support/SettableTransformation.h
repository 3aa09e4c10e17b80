// A test transformation with a matrix the test sets, counting its updates.
// It exists so drawable tests can place nodes without depending on the
// behaviour of any particular animator.
#pragma once

#include <cstring>

#include "animation/Transformation.h"

class SettableTransformation : public Transformation {
 public:
  SettableTransformation() = default;
  SettableTransformation(float x, float y, float z) { setTranslation(x, y, z); }

  void update() override { ++updates; }

  // Sets workMatrix and publishes it, as a kind's update would.
  void set(const float* m) {
    std::memcpy(workMatrix.m, m, sizeof workMatrix.m);
    publish();
  }
  void setTranslation(float x, float y, float z) {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    set(m);
  }

  int updates = 0;
};
