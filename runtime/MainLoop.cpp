#include "runtime/MainLoop.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include "base/ShowEnd.h"
#include "gpu/RenderTarget.h"
#include "runtime/Demo.h"
#include "runtime/Window.h"

void drainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) endShow();
    if (event.type == SDL_QUIT) endShow();
  }
}

void runFrame() {
  drainEvents();
  runFrameWithoutSwap();
  SDL_GL_SwapBuffers();
}

void runFrameWithoutSwap() {
  gDemo->update();
  renderFrame();
}

bool rasterizerDiscardAvailable() { return GLEW_VERSION_3_0 || GLEW_EXT_transform_feedback; }

void advanceFrameWithoutPixels() {
  glEnable(GL_RASTERIZER_DISCARD);
  runFrameWithoutSwap();
  glDisable(GL_RASTERIZER_DISCARD);
}

void renderFrame() {
  // The SDLs do not say when another client destroys the window; the
  // classic one would draw on into nothing.
  checkWindow();
  // sdl12-compat's swap binds its own window framebuffer again whatever was
  // bound, and the capture draws into one of its own: bind the recorded one.
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
  // The post chain leaves a letterbox scissor box set; the clear must reach the
  // whole window, and scissoring is on again while the frame renders.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  gDemo->render();
}

void runMainLoop() {
  for (;;) runFrame();
}
