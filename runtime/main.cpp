// The production's entry: no arguments, no configuration.
#include <cstdlib>

#include "gpu/RenderTarget.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"
#include "runtime/Window.h"

int main(int, char**) {
  initVideo();
  initGLState();
  initGlew();
  recordWindowFramebuffer();
  // Nothing may draw from rand() before this: the whole show's arrangement
  // follows from this one seed.
  srand(1337);
  drawLoadingBar(0.0f);
  runMainLoop();
}
