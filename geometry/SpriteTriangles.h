// One camera-facing sprite as the two triangles of the strip v0 v1 v2 v3,
// (v0 v1 v2) then (v2 v1 v3), with texture coordinates (0,0) (1,0) (0,1)
// (1,1) on its corners. Sent inside an open glBegin(GL_TRIANGLES), so many
// sprites share one begin/end while blending still sees the strip's fragments
// in the strip's order. The colour is the caller's.
#pragma once

#include <GL/glew.h>

inline void emitSpriteTriangles(const GLfloat* v0, const GLfloat* v1, const GLfloat* v2, const GLfloat* v3) {
  glTexCoord2f(0, 0);
  glVertex3fv(v0);
  glTexCoord2f(1, 0);
  glVertex3fv(v1);
  // The second v2 reuses the texture coordinate (0,1) still current.
  glTexCoord2f(0, 1);
  glVertex3fv(v2);
  glVertex3fv(v2);
  glTexCoord2f(1, 0);
  glVertex3fv(v1);
  glTexCoord2f(1, 1);
  glVertex3fv(v3);
}
