#include "runtime/Entry.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/Startup.h"
#include "gpu/RenderTarget.h"
#include "runtime/Demo.h"
#include "runtime/ShaderFacts.h"
#include "runtime/Show.h"
#include "runtime/Window.h"

namespace {

void GLAPIENTRY reportGLError(GLenum source, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message,
                              const void*) {
  if (type != GL_DEBUG_TYPE_ERROR) return;
  // A shader that does not compile is no GL error: the shader library says
  // so itself, with the file's name (and the studio's reload lives on).
  if (source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
  // The driver's own failure after an X error (a window gone): the X error
  // is the one line to say.
  if (xRefusalNoted()) return;
  std::string text = length >= 0 ? std::string(message, static_cast<size_t>(length)) : std::string(message);
  // One line per error, whatever the driver puts in its text.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  fprintf(stderr, "GL error: %s\n", text.c_str());
}

}  // namespace

void installGLErrorReport() {
  if (!GLEW_KHR_debug || !glDebugMessageCallback) {
    fprintf(stderr, "GL checks: KHR_debug is not available, GL errors are not reported\n");
    return;
  }
  // Synchronous: the message is printed inside the call that caused it, so a
  // breakpoint on reportGLError shows the culprit's stack.
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(reportGLError, nullptr);
}

void startProduction(const ProductionStart& start) {
  initVideo(start.fullscreen);
  initGLState();
  initGlew();
#ifdef DEMO_GL_CHECKS
  installGLErrorReport();
#endif
  recordWindowFramebuffer();
  // Nothing may draw from rand() before this: the whole show's arrangement
  // follows from this one seed.
  srand(1337);
  defineShaderFacts();
  gDemo = loadProduction();
  recordShowSeed();
  buildShow(gDemo, true);
  if (!start.playMusic) gDemo->musicEnabled = false;
  gDemo->prepare();
  if (start.warmUp) gDemo->warmUp();
  recordShowStart();
}
