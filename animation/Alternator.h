// Alternator: shows first normally and second for holdTime seconds after each
// frame whose beat flags meet beatMask; an event during the hold restarts it.
// Only the selected branch is advanced, so the other stands still and resumes
// where it stopped. Its own matrices stay the identity and are never used:
// matrix() and copyMatrix() forward to the selected branch.
#pragma once

#include <cstdint>

#include "animation/Transformation.h"

class Alternator : public Transformation {
 public:
  // first and second are not owned.
  Alternator(Transformation* first, Transformation* second, uint32_t beatMask, float holdTime);
  void update() override;
  const float* matrix() override;
  float* copyMatrix(float* destination) override;

  Transformation* first;
  Transformation* second;
  uint32_t beatMask;
  float holdTime;
  float timer = 0.0f;
  bool useFirst = true;
};
