#include "runtime/LoadingBar.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include "gpu/OverlayProjection.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void (*gLoadingBarObserver)(float fraction, bool swapped) = nullptr;

namespace {
bool gHidden = false;
}

void setLoadingBarHidden(bool hidden) { gHidden = hidden; }

void drawLoadingBar(float fraction) {
  if (gLoadingBarObserver) gLoadingBarObserver(fraction, false);
  if (gHidden) glEnable(GL_RASTERIZER_DISCARD);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_BLEND);

  pushOverlayProjection();

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // White up to 0.95, then a linear fade to black at 1.0: GL clamps c above 1.
  float c = fraction < 0.5f ? 1.0f : 20.0f - 20.0f * fraction;
  glColor3f(c, c, c);

  float w = 400.0f * fraction;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(120, 220);
  glTexCoord2f(1, 0);
  glVertex2i(static_cast<int>(120 + w), 220);
  glTexCoord2f(1, 1);
  glVertex2i(static_cast<int>(140 + w), 260);
  glTexCoord2f(0, 1);
  glVertex2i(140, 260);
  glEnd();

  popOverlayProjection();
  glDisable(GL_BLEND);

  if (gHidden)
    glDisable(GL_RASTERIZER_DISCARD);
  else
    SDL_GL_SwapBuffers();
#ifdef __EMSCRIPTEN__
  // A page shows nothing until the browser has the thread back: the start-up
  // hands it over (the web build's Asyncify) once a display frame's time
  // has passed, so the bar moves without a thousand waits for the screen.
  static double lastShown = 0.0;
  if (!gHidden && emscripten_get_now() - lastShown > 16.0) {
    emscripten_sleep(0);
    lastShown = emscripten_get_now();
  }
#endif
  if (gLoadingBarObserver) gLoadingBarObserver(fraction, true);
}
