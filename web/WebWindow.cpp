// The window of the web build: a WebGL 2 context on the page's 1024x768
// canvas instead of an SDL window on X11. Without WebGL 2 the page says so
// in one line and the program ends with status 1, as the desktop does
// without a display. The fixed GL state is the desktop's own
// (runtime/FixedGLState.cpp).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/Window.h"
#include "web/PageState.h"
#include "web/gl/FixedState.h"

void initVideo(bool) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  // The tests read the canvas between frames; a real GPU pays nothing
  // noticeable for keeping the picture.
  attributes.preserveDrawingBuffer = EM_TRUE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  emscripten_set_canvas_element_size("#canvas", WindowWidth, WindowHeight);
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) {
    const char* line = "This browser has no WebGL 2, which the show needs (try a current Chrome, Firefox or Safari)";
    fprintf(stderr, "%s\n", line);
    setPageError(line);
    exit(1);
  }
  emscripten_webgl_make_context_current(context);
  resetWebGLShadow(WindowWidth, WindowHeight);
}

// WebGL 2 has everything the GL 2.0 and framebuffer-object checks ask for
// (the shim supplies the fixed-function part): its context is the check.
void initGlew() {}

// No X display under the page: no request to refuse, no window for another
// client to destroy.
bool xRefusalNoted() { return false; }
void checkWindow() {}
