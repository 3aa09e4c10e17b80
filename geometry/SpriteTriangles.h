// One camera-facing sprite as the two triangles of the strip v0 v1 v2 v3,
// (v0 v1 v2) then (v2 v1 v3), with texture coordinates (0,0) (1,0) (0,1)
// (1,1) on its corners. Sent inside an open glBegin(GL_TRIANGLES), so many
// sprites share one begin/end while blending still sees the strip's fragments
// in the strip's order. The colour is the caller's.
// The third texture coordinate, 1, marks the vertices as a sprite's corners:
// the sprite program and its depth pre-pass stand-in grow exactly those by a
// pixel on screen (meshes send none, the Beam node sends 2).
#pragma once

#include <GL/glew.h>

inline void emitSpriteTriangles(const GLfloat* v0, const GLfloat* v1, const GLfloat* v2, const GLfloat* v3) {
  glTexCoord3f(0, 0, 1);
  glVertex3fv(v0);
  glTexCoord3f(1, 0, 1);
  glVertex3fv(v1);
  // The second v2 reuses the texture coordinate (0,1,1) still current.
  glTexCoord3f(0, 1, 1);
  glVertex3fv(v2);
  glVertex3fv(v2);
  glTexCoord3f(1, 0, 1);
  glVertex3fv(v1);
  glTexCoord3f(1, 1, 1);
  glVertex3fv(v3);
}
