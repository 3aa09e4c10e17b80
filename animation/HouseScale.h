// HouseScale: a Y-only scale that grows from 0 at 1/growthPeriod^2 per second
// until it passes height, then trembles randomly for 0.3 s and stays. The
// very first update trembles too (its scale may be slightly negative).
#pragma once

#include "animation/Transformation.h"

class HouseScale : public Transformation {
 public:
  HouseScale(float height, float growthPeriod);
  void update() override;

  float shakeTimer = 0.0f;
  float height;
  bool reached = false;
  float currentScale = 0.0f;
  float growthRate;
};
