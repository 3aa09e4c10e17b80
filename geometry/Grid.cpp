/*
 * Compiles a flat square of cells in the y = 0 plane into a display list once, then draws it by
 * applying the material, replaying the list and releasing the material.
 */
#include "geometry/Grid.h"

#include "gpu/FrameContext.h"
#include "materials/Material.h"

Grid::Grid(Material* material, int cells, int size) : displayList(0), material(material) {
  const float step = static_cast<float>(size) / static_cast<float>(cells);
  const float n = static_cast<float>(cells);
  displayList = glGenLists(1);
  glNewList(displayList, GL_COMPILE);
  // s = x / size and t = 1 - z / size: the texture covers the grid once.
  for (int i = 0; i < cells; ++i) {
    glBegin(GL_QUAD_STRIP);
    // The loop includes j = cells because a strip of n quads needs n + 1 vertex pairs.
    for (int j = 0; j <= cells; ++j) {
      glNormal3f(0.0f, 1.0f, 0.0f);
      // With one cell of size 5000, the strip runs between z = 5000 at t = 0 and z = 0 at t = 1.
      glTexCoord2f(j / n, 1.0f - (i + 1) / n);
      glVertex3f(j * step, 0.0f, (i + 1) * step);
      glTexCoord2f(j / n, 1.0f - i / n);
      glVertex3f(j * step, 0.0f, i * step);
    }
    glEnd();
  }
  glEndList();
}

Grid::~Grid() { glDeleteLists(displayList, 1); }

void Grid::draw() {
  material->apply();
  if (!gFrame.drawing()) return;
  glCallList(displayList);
  glDisable(GL_BLEND);
  material->release();
}
