// The fixed GL state every later module assumes, apart from the window so
// that the web build (which has no X11 window) sets exactly the same state.
#include <GL/glew.h>
#include <GL/glu.h>

#include "runtime/Window.h"

void initGLState() {
  glViewport(0, 0, WindowWidth, WindowHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The aspect is the single-precision 4/3 widened to double (1.3333333730697632),
  // not the double quotient: projections must match to the last bit.
  gluPerspective(60.0, static_cast<double>(4.0f / 3.0f), 0.01, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glClearColor(0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
