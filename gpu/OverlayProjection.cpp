/*
 * Brackets overlay drawing by saving and later restoring both matrices, so the calls must pair.
 */
#include "gpu/OverlayProjection.h"

#include <GL/gl.h>

#include "gpu/FrameContext.h"

void pushOverlayProjection() {
  gFrame.matrixMode(GL_PROJECTION);
  // GL guarantees a projection stack only two deep, so overlays should not nest.
  gFrame.pushMatrix();
  gFrame.loadIdentity();
  gFrame.ortho(0, 640, 0, 480, -1, 1);
  gFrame.matrixMode(GL_MODELVIEW);
  gFrame.pushMatrix();
  gFrame.loadIdentity();
}

void popOverlayProjection() {
  gFrame.matrixMode(GL_PROJECTION);
  gFrame.popMatrix();
  gFrame.matrixMode(GL_MODELVIEW);
  gFrame.popMatrix();
}
