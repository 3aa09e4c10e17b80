// An off-screen surface: a framebuffer object (EXT entry points) with an RGBA
// colour texture and a 24-bit depth renderbuffer of the same size, plus the
// record of which framebuffer is the window's.
// It does not own a scissor or clear colour. Creation prints a status line;
// a target the driver cannot complete ends the process with status 1.
#pragma once

// Records the framebuffer bound right after the context was made (not 0
// under sdl12-compat). Call once after initGlew; every "back to the window"
// step binds windowFramebuffer().
void recordWindowFramebuffer();
unsigned windowFramebuffer();
// The buffer that holds the picture of the window framebuffer as glReadBuffer
// names it: GL_BACK for the window system's framebuffer 0, the colour
// attachment for the framebuffer object sdl12-compat draws into (GL_BACK is
// an invalid read buffer there).
unsigned windowColorBuffer();
// Makes a framebuffer object of its own (RGBA8 colour, 24-bit depth) the
// window framebuffer from here on, for the capture: its frames then have the
// same format under every SDL and X visual. The window's own pixel format
// rounds shader output differently (llvmpipe: BGRX window vs sdl12-compat's
// RGBA object differ by one step in about 0.1 % of the channels), so reading
// the real window would make the files depend on the system. Ends the
// process with one line if the driver cannot make it complete.
void useOffscreenWindowFramebuffer(int width, int height);

class RenderTarget {
 public:
  int width;
  int height;
  unsigned framebuffer;
  unsigned depthBuffer;
  unsigned colorTexture;

  // filter is GL_NEAREST or GL_LINEAR passed as a float. Prints one status
  // line to stdout (incomplete: then one line on stderr and exit(1)) and
  // leaves the window framebuffer bound and the colour texture bound to
  // GL_TEXTURE_2D on the active unit.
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
