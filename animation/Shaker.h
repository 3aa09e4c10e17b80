// Shaker: a translation that jumps to a new random offset from origin every
// interval seconds. The offset lies in [0, amplitude) on each axis: it
// jitters on one side of origin, not around it. Draws three rand() values
// per shake, x then y then z (the draw order is part of the show).
#pragma once

#include "animation/Transformation.h"

class Shaker : public Transformation {
 public:
  Shaker(float x, float y, float z, float interval, float amplitude);
  void update() override;
  void shake();

  float origin[3];
  float interval;
  float timer = 0.0f;
  float amplitude;
};
