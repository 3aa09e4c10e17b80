// The production's entry: no arguments, no configuration.
#include <cstdlib>

#include "content/Startup.h"
#include "gpu/RenderTarget.h"
#include "runtime/Demo.h"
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
  gDemo = runStartupScript();
  gDemo->prepare();
  runMainLoop();
}
