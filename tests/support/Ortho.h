// Flat drawing for tests and benchmarks: pushOrtho puts an orthographic
// projection (by default the unit square, 0..1 on x and y, as the post chain
// draws) and an identity modelview on top of both stacks; popOrtho takes them
// off again. Calls must pair up, or GLTest's stack-depth check fails.
// It saves no other state: viewport, depth test and blending are the caller's.
#pragma once

#include <GL/glew.h>

inline void pushOrtho(double left = 0, double right = 1, double bottom = 0, double top = 1, double nearZ = -1,
                      double farZ = 1) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(left, right, bottom, top, nearZ, farZ);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

// Leaves the modelview current, as the drawing code after it expects.
inline void popOrtho() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
