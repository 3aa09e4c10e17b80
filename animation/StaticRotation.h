// StaticRotation: a constant rotation built once with axisRotation, and so
// clockwise for a positive angle (the transpose of rotationX/Y/Z). The axis is
// taken by value: the caller's vector is not normalised.
#pragma once

#include "animation/Transformation.h"

class StaticRotation : public Transformation {
 public:
  StaticRotation(float angle, Vector3 axis);
  void update() override;
};
