/*
 * Supplies the base class's default answer and turns one colour into fixed-function material state
 * for both faces.
 */
#include "materials/Material.h"

#include <GL/glew.h>

bool Material::query() { return false; }

void setStandardColours(const Vector3& color, int shininess) {
  // A colour of (1, 0.5, 0) gives an ambient of (0.3, 0.15, 0).
  const GLfloat ambient[4] = {0.3f * color.x, 0.3f * color.y, 0.3f * color.z, 1.0f};
  const GLfloat diffuse[4] = {color.x, color.y, color.z, 1.0f};
  const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<GLfloat>(shininess));
}
