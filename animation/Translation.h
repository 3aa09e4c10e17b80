// Translation: a constant placement by (x, y, z). Its update does nothing.
#pragma once

#include "animation/Transformation.h"

class Translation : public Transformation {
 public:
  Translation(float x, float y, float z);
  void update() override;
};
