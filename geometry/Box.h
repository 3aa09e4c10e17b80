// Box: the unit cube (0,0,0)-(1,1,1) as a display list of 24 vertices with
// per-face normals, texture coordinates and "Tangent" attributes.
// It does not scale or place itself: the node's transformation does.
#pragma once

#include <GL/glew.h>

#include "geometry/Mesh.h"

class Material;

class Box : public Mesh {
 public:
  // Needs a current GL context; compiles the display list.
  explicit Box(Material* material);
  // Deletes the display list; the material is not the box's.
  ~Box();

  // Applies the material, calls the list, switches blending off. The
  // material's release() is deliberately not called: whatever else it set
  // (polygon mode, textures, program) stays in effect.
  void draw() override;

  GLuint displayList;
  Material* material;  // owned, never freed
};
