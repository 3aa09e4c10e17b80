// An off-screen surface: a framebuffer object (EXT entry points) with an RGBA
// colour texture and a 24-bit depth renderbuffer of the same size, plus the
// record of which framebuffer is the window's.
// It does not own a scissor or clear colour, and prints its status instead of
// failing: an incomplete target is still used.
#pragma once

// Records the framebuffer bound right after the context was made (not 0
// under sdl12-compat). Call once after initGlew; every "back to the window"
// step binds windowFramebuffer().
void recordWindowFramebuffer();
unsigned windowFramebuffer();

class RenderTarget {
 public:
  int width;
  int height;
  unsigned framebuffer;
  unsigned depthBuffer;
  unsigned colorTexture;

  // filter is GL_NEAREST or GL_LINEAR passed as a float. Prints one status
  // line to stdout and leaves the window framebuffer bound and the colour
  // texture bound to GL_TEXTURE_2D on the active unit.
  RenderTarget(int width, int height, float filter);
  // Deletes the framebuffer and depth renderbuffer (the texture may still be
  // registered in the texture table, so it is left).
  ~RenderTarget();

  // Binds the target, saves the viewport and sets it to the target's size,
  // clears colour and depth (only the scissored area if the scissor is on).
  void bind();
  // Restores the viewport saved by the matching bind, binds the window.
  void unbind();
};
