// ParallaxMap: the bump-mapped water/rock surface: colour, normal and height
// maps on units 0, 1, 2 and a wave animation driven by its own clock.
// It does not read demo time: localTime advances once per frame (in the depth
// pass) from the first time the surface is drawn.
#pragma once

#include "materials/Material.h"

class ParallaxMap : public Material {
 public:
  ParallaxMap(float red, float green, float blue, float alpha);

  // Leaves blending on, unit 2 active and the current colour white.
  void apply() override;
  void release() override;

  int programId;
  int colorSlot;
  int heightSlot;
  int normalSlot;
  int shininess;
  Vector3 color;
  float localTime;
};
