// Material: the surface set-up a mesh or screen quad applies before its
// geometry (program, textures, material colours, animated uniforms).
// It does not draw and owns no GL objects. The Demo that a builder made it
// for frees it (a rewind), through the virtual destructor after the slots.
#pragma once

#include "animation/Vector3.h"

class Material {
 public:
  virtual void apply() = 0;
  // Undoes what apply() left that must not leak into later draws.
  virtual void release() = 0;
  // Every kind answers false; nothing in the system asks.
  virtual bool query();

  virtual ~Material() = default;
};

// Ambient 0.3 colour, diffuse colour, white specular, shininess on both faces:
// the colour step shared by Diffuse and DiffuseTexture. Alpha is always sent
// as 1 whatever the colour's w holds.
void setStandardColours(const Vector3& color, int shininess);
