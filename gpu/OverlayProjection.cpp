/*
 * Swaps overlay matrices in over the caller's and later restores them, so each push needs one
 * matching pop.
 */
#include "gpu/OverlayProjection.h"

#include <GL/gl.h>

void pushOverlayProjection() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // glOrtho multiplies the current matrix, so the identity has to be loaded first.
  glOrtho(0, 640, 0, 480, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void popOverlayProjection() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
