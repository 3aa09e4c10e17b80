#include "runtime/Window.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// With no X server to talk to, SDL 1.2 does not fail: it falls through its
// driver list to a text-mode one (caca, aalib), which switches the terminal
// to its alternate screen and wipes the error line at exit, and whose own
// error ("OpenGL not available") hides the cause. So the display is tried
// first, and only the X11 driver is let in. Another driver chosen through
// SDL_VIDEODRIVER is the user's business and left alone; "x11" is no such
// choice (sdl12-compat sets it itself, at load, in programs that link Xlib).
void requireXDisplay() {
  const char* driver = getenv("SDL_VIDEODRIVER");
  if (driver && strcmp(driver, "x11") != 0) return;
  const char* name = getenv("DISPLAY");
  if (!name || !*name) {
    fprintf(stderr,
            "Couldn't set video mode: no usable display: DISPLAY is not set (the demo needs an X server with "
            "OpenGL; without one, run it under scripts/with-xvfb)\n");
    exit(1);
  }
  Display* display = XOpenDisplay(name);
  if (!display) {
    fprintf(stderr,
            "Couldn't set video mode: no usable display: cannot open the X display \"%s\" (DISPLAY must name a "
            "running X server with OpenGL; without one, run it under scripts/with-xvfb)\n",
            name);
    exit(1);
  }
  XCloseDisplay(display);
  setenv("SDL_VIDEODRIVER", "x11", 0);
}

// Xlib calls this when the connection to the server breaks (the server ended
// or was killed). Its default prints several lines and calls exit(), whose
// atexit(SDL_Quit) then waits for ever on the dead connection under
// sdl12-compat (SDL 2's X11 shutdown). So: one line, then _exit, which runs
// no atexit handler and makes no further X call.
int onLostDisplay(Display* display) {
  fprintf(stderr, "Error: lost the X display %s (its server ended or closed the connection); the show stops\n",
          DisplayString(display));
  fflush(stderr);
  _exit(1);
}

}  // namespace

void initVideo(bool fullscreen) {
  requireXDisplay();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    exit(1);
  }
  atexit(SDL_Quit);

  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info) {
    fprintf(stderr, "Couldn't get video information: %s\n", SDL_GetError());
    exit(1);
  }

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int bpp = info->vfmt->BitsPerPixel;
  if (!fullscreen) SDL_WM_SetCaption("Afterglow", "Afterglow");
  if (!SDL_SetVideoMode(WindowWidth, WindowHeight, bpp, fullscreen ? SDL_OPENGL | SDL_FULLSCREEN : SDL_OPENGL)) {
    fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
    exit(1);
  }
  // After the mode is set: both SDLs install handlers of their own while they
  // open the display, and Xlib keeps only the last one.
  XSetIOErrorHandler(onLostDisplay);
  // In a window the pointer is the viewer's, to move it away or close it.
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
}

void initGlew() {
  GLenum result = glewInit();
  bool ok = true;
  if (result != GLEW_OK) {
    fprintf(stderr, "Error: %s\n", glewGetErrorString(result));
    ok = false;
  }
  if (!glewIsSupported("GL_VERSION_2_0")) {
    fprintf(stderr, "Error: OpenGL 2.0 not supported\n");
    ok = false;
  }
  // Framebuffer objects are an extension to 2.0, not part of it: a driver can
  // report 2.0 without them, and the first render target would then call
  // through a null entry point.
  if (ok && !glewIsSupported("GL_EXT_framebuffer_object")) {
    fprintf(stderr, "Error: OpenGL extension GL_EXT_framebuffer_object not supported (needed for render targets)\n");
    ok = false;
  }
  // Shaders and framebuffer objects are used from here on; going further
  // without them would only crash later, far from the cause.
  if (!ok) exit(1);
}
