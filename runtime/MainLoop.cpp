#include "runtime/MainLoop.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include "base/ShowEnd.h"
#include "gpu/FrameContext.h"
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
  // After state-only frames: GL first gets what they left for this one.
  gFrame.endStateOnly();
  gDemo->update();
  renderFrame();
}

void advanceFrameStateOnly() {
  // Frame 0 fills the render targets' letterbox bands, which no later frame
  // clears: it is drawn, whoever asks.
  if (!gDemo->started) {
    runFrameWithoutSwap();
    return;
  }
  gFrame.beginStateOnly();
  gDemo->update();
  renderFrame();
}

void endStateOnlyFrames() { gFrame.endStateOnly(); }

void renderFrame() {
  if (gFrame.drawing()) {
    // The SDLs do not say when another client destroys the window; the
    // classic one would draw on into nothing.
    checkWindow();
    // sdl12-compat's swap binds its own window framebuffer again whatever was
    // bound, and the capture draws into one of its own: bind the recorded one.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
    // The post chain leaves a letterbox scissor box set; the clear must reach
    // the whole window, and scissoring is on again while the frame renders.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
  }
  gDemo->render();
}

void runMainLoop() {
  for (;;) runFrame();
}
