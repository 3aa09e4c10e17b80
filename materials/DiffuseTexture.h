// DiffuseTexture: a surface with one colour map on unit 0 and the standard
// material colours.
// It does not touch blending: it draws with whatever blending precedes it.
#pragma once

#include "materials/Material.h"

class DiffuseTexture : public Material {
 public:
  DiffuseTexture(int programId, int textureSlot, int shininess, Vector3 color);

  void apply() override;
  // Nothing to undo: apply() changes no switch that could leak.
  void release() override;

  int programId;
  int textureSlot;
  int shininess;
  Vector3 color;
};
