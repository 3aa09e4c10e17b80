// Move: straight-line travel at speed * |direction| units per second of demo
// time, forever. Only the translation column changes; there is no rotation.
#pragma once

#include "animation/Transformation.h"

class Move : public Transformation {
 public:
  Move(float directionX, float directionY, float directionZ, float directionW, float speed);
  void update() override;

  Vector3 direction;
  float speed;
};
