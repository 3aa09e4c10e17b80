/*
 * Update moves elapsed on, draw turns it into the quad's alpha, and finished makes begin and end
 * skip the overlay set-up and its undoing as a pair. Update must therefore stay outside a
 * begin/end pair, or matrices pushed by begin could be left unpopped.
 */
#include "scene/FaderQuad.h"

#include <GL/glew.h>

#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "materials/Diffuse.h"
#include "runtime/DemoClock.h"

FaderQuad::FaderQuad(float duration, float red, float green, float blue, float alpha, bool fadeOut)
    : ScreenQuad(new Diffuse(FlatProgram, Vector3{red, green, blue, alpha}), false),
      elapsed(0.0f),
      duration(duration),
      color{red, green, blue, alpha},
      fadeOut(fadeOut),
      finished(false) {}

FaderQuad::~FaderQuad() { delete static_cast<Diffuse*>(material); }

void FaderQuad::update() {
  if (finished) return;
  // Tested before the step: the update that carries elapsed past duration
  // leaves one frame that draws nothing before begin/end stop too.
  if (duration < elapsed) finished = true;
  elapsed += gClock->frameDelta;
}

void FaderQuad::begin() {
  if (!finished) ScreenQuad::begin();
}

void FaderQuad::draw() {
  const bool drawing = gFrame.drawing();
  if (drawing) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (gShaders.depthPass) return;
  material->apply();
  if (!drawing || finished || duration < elapsed) return;
  // With a duration of 2 and elapsed at 0.5, a is 0.25, or 0.75 when fading out.
  float a = elapsed / duration;
  if (fadeOut) a = 1.0f - a;
  unbindTextures();
  // The ramp takes the place of color.w, which is not used here.
  const GLfloat diffuse[4] = {color.x, color.y, color.z, a};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glBegin(GL_QUADS);
  glColor4f(color.x, color.y, color.z, a);
  emitCorners();
  glEnd();
  glDisable(GL_BLEND);
  material->release();
}

void FaderQuad::end() {
  if (!finished) ScreenQuad::end();
}
