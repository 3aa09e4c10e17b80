// Scale: a constant, possibly non-uniform scale. Its update does nothing.
#pragma once

#include "animation/Transformation.h"

class Scale : public Transformation {
 public:
  Scale(float x, float y, float z);
  void update() override;
};
