// Grid: a flat square in the plane y = 0 from (0,0,0) to (size,0,size), cut
// into cells x cells squares, as a display list of quad strips along x.
// Seen from above each strip winds clockwise: the grid relies on face culling
// being off.
#pragma once

#include <GL/glew.h>

#include "geometry/Mesh.h"

class Material;

class Grid : public Mesh {
 public:
  // Needs a current GL context. cells <= 0 gives an empty list.
  Grid(Material* material, int cells, int size);
  // Deletes the display list; the material is not the grid's.
  ~Grid();

  // Applies the material, calls the list, switches blending off, releases.
  void draw() override;

  GLuint displayList;
  Material* material;  // owned, never freed
};
