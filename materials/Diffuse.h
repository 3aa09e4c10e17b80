// Diffuse: a flat-coloured, alpha-blended surface drawn by one program with no
// textures. The screen quads and faders use it too.
// It does not light anything itself: the program reads the material colours.
#pragma once

#include "materials/Material.h"

class Diffuse : public Material {
 public:
  Diffuse(int programId, Vector3 color);

  // Leaves blending on (src alpha, one minus src alpha), unit 0 active with no
  // texture and the program selected.
  void apply() override;
  // Switches blending off; the program stays selected.
  void release() override;

  int programId;
  int shininess;
  Vector3 color;
};
