// Interpolant: a curve evaluated at a parameter t in [0, 1]. The Demo a
// builder made one for frees it, through the destructor after the slots.
#pragma once

#include "animation/Vector3.h"

class Interpolant {
 public:
  // Slot order: evaluate, frameAt.
  // Writes the point at t (w = 1) into out and returns out.
  virtual Vector3* evaluate(Vector3* out, float t) = 0;
  // A moving-frame query nothing in the show uses; the base does nothing.
  virtual void frameAt(Vector3* position, Vector3* tangent, Vector3* normal, float t);
  virtual ~Interpolant() = default;
};
