/*
 * Holds one pending error beside WebGL's own: the first raised stays until glGetError returns and
 * clears it, and the browser's errors are asked for only when none is pending.
 */
#include "web/gl/ShimErrors.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstdio>
#include <set>
#include <string>

bool gTransposeNormalMatrix = false;

namespace {
GLenum gPending = GL_NO_ERROR;
std::set<std::string> gSaid;
}  // namespace

void shimError(GLenum error, const char* what) {
  if (gPending == GL_NO_ERROR) gPending = error;
  if (gSaid.insert(what).second) fprintf(stderr, "GL error: 0x%04x in %s\n", error, what);
}

extern "C" GLenum glGetError() {
  if (gPending != GL_NO_ERROR) {
    const GLenum e = gPending;
    gPending = GL_NO_ERROR;
    return e;
  }
  return emscripten_glGetError();
}
