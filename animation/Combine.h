// Combine: the product second * first of two transformations (first applied
// first). It advances both parts itself, so nobody else may update them too.
#pragma once

#include "animation/Transformation.h"

class Combine : public Transformation {
 public:
  // first and second are not owned.
  Combine(Transformation* first, Transformation* second);
  void update() override;

  Transformation* first;
  Transformation* second;
};
