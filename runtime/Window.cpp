#include "runtime/Window.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

void initVideo() {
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
  if (!SDL_SetVideoMode(WindowWidth, WindowHeight, bpp, SDL_OPENGL | SDL_FULLSCREEN)) {
    fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
    exit(1);
  }
  SDL_ShowCursor(SDL_DISABLE);
}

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
  // Shaders and framebuffer objects are used from here on; going further
  // without them would only crash later, far from the cause.
  if (!ok) exit(1);
}
