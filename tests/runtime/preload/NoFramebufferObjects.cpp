// Preloaded into the demo by the window tests: a driver that reports OpenGL
// 2.0 but not GL_EXT_framebuffer_object. Mesa refuses to hide that extension
// (MESA_EXTENSION_OVERRIDE cannot disable it), so GLEW's query is interposed
// instead; every other name is answered by GLEW itself.
#include <GL/glew.h>
#include <dlfcn.h>

#include <cstring>

extern "C" GLboolean glewIsSupported(const char* name) {
  if (strcmp(name, "GL_EXT_framebuffer_object") == 0) return GL_FALSE;
  using Query = GLboolean (*)(const char*);
  static const Query glews = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "glewIsSupported"));
  return glews(name);
}
