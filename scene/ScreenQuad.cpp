/*
 * Begin sets up the overlay state, draw applies the material and emits the corners, and end undoes
 * the set-up. All three test depthPass, which must not change between begin and end, or pushes and
 * pops no longer match.
 */
#include "scene/ScreenQuad.h"

#include <GL/glew.h>

#include "gpu/FrameContext.h"
#include "gpu/OverlayProjection.h"
#include "gpu/ShaderLibrary.h"
#include "materials/Material.h"

ScreenQuad::ScreenQuad(Material* material, bool keepDepthTest) : keepDepthTest(keepDepthTest), material(material) {}

void ScreenQuad::begin() {
  if (gShaders.depthPass) return;
  const bool drawing = gFrame.drawing();
  if (drawing) {
    if (!keepDepthTest) glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
  }
  pushOverlayProjection();
  if (drawing) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Must be called between glBegin(GL_QUADS) and glEnd; FaderQuad's draw uses it too.
void ScreenQuad::emitCorners() {
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(1, 0);
  glVertex2i(640, 0);
  glTexCoord2f(1, 1);
  glVertex2i(640, 480);
  glTexCoord2f(0, 1);
  glVertex2i(0, 480);
}

void ScreenQuad::draw() {
  if (gShaders.depthPass) return;
  material->apply();
  // Without drawing, the material is still applied and just the quad is skipped.
  if (!gFrame.drawing()) return;
  glBegin(GL_QUADS);
  emitCorners();
  glEnd();
}

void ScreenQuad::end() {
  if (gShaders.depthPass) return;
  popOverlayProjection();
  updated = false;
  if (!gFrame.drawing()) return;
  glDisable(GL_BLEND);
  if (!keepDepthTest) glEnable(GL_DEPTH_TEST);
}
