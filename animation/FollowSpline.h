// FollowSpline: moves an object along a curve without turning it; one trip
// takes 1/speed seconds of demo time, then it starts over.
#pragma once

#include "animation/Interpolant.h"
#include "animation/Transformation.h"

class FollowSpline : public Transformation {
 public:
  // spline is not owned.
  FollowSpline(Interpolant* spline, float speed);
  void update() override;

  float speed;
  float param = 0.0f;
  Interpolant* spline;
};
